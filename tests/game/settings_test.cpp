/*
 * Opens the settings panel in a headless session whose preferences were seeded before the scene,
 * and follows values both ways: stored ones must appear as toggle states, and a switched toggle
 * must reach the stored data, the audio manager or the haptics log.
 */
#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/prefs.h"
#include "engine/ui/toggle.h"
#include "game/audio/audio_manager.h"
#include "game/data/game_data.h"
#include "game/sim/sim_driver.h"
#include "game/ui/settings.h"
#include "game/ui/ui_manager.h"
#include "services/haptics.h"

TEST(SettingsPanel, ShowsTheStoredValuesAndStoresWhatIsSwitched) {
  SimOptions o;
  o.setFloats = {{"SfxVolume", 0.5f}};
  o.setInts = {{"IsVibrationOn", 0}};
  o.untilValue = 1e6;
  SimSession s(o);
  s.Step();
  UIManager::Instance->OnClickSettingsBtn();
  auto panel = UIManager::Instance->settingsPanel->GetComponent<Settings>();
  ASSERT_TRUE(panel);
  EXPECT_FALSE(panel->soundToggle->isOn()) << "a volume of 0.5 is not full";
  EXPECT_TRUE(panel->musicToggle->isOn());
  EXPECT_FALSE(panel->vibrationToggle->isOn());

  auto& haptics = services::Haptics::Of(s.runtime());
  // Vibration was seeded off, so this is a real change.
  panel->vibrationToggle->SetIsOn(true);
  EXPECT_TRUE(GameData::IsVibrationOn());
  EXPECT_EQ(haptics.played().size(), 1u) << "switching on is felt";
  panel->vibrationToggle->SetIsOn(false);
  EXPECT_EQ(haptics.played().size(), 1u) << "switching off is not";

  panel->musicToggle->SetIsOn(false);
  EXPECT_TRUE(Orvel::Audio::AudioManager::Instance->IsBgmMute());
  panel->soundToggle->SetIsOn(true);
  EXPECT_FLOAT_EQ(Orvel::Audio::AudioManager::Instance->SfxVolume(), 1);

  panel->OnClickCloseSettingsBtn();
  EXPECT_FALSE(panel->gameObject().activeSelf());
  // The sound toggle was left on, so it can only show off below if reopening the panel reads the
  // store again.
  engine::PlayerPrefs::SetFloat("SfxVolume", 0);  // changed elsewhere meanwhile
  UIManager::Instance->OnClickSettingsBtn();
  EXPECT_FALSE(panel->soundToggle->isOn());
  EXPECT_FALSE(panel->musicToggle->isOn());
}
