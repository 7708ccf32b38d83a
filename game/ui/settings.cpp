/*
 * Carries toggle changes to the audio manager and GameData, and reads both back to set the toggles
 * each time the panel is enabled. Awake attaches the listeners; UpdateSettingsUI works the other
 * way, from stored values to toggles, without setting those listeners off.
 */
#include "game/ui/settings.h"

#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "game/audio/audio_manager.h"
#include "game/data/game_data.h"
#include "game/feedback/haptic_feedback.h"

using Orvel::Audio::AudioManager;

void Settings::Awake() {
  if (soundToggle) soundToggle->onValueChanged.AddListener([this](bool on) { OnClickSoundBtn(on); });
  if (musicToggle) musicToggle->onValueChanged.AddListener([this](bool on) { OnClickMusicBtn(on); });
  if (vibrationToggle) vibrationToggle->onValueChanged.AddListener([this](bool on) { OnClickVibrationBtn(on); });
  if (closeBtn) closeBtn->onClick.AddListener([this] { OnClickCloseSettingsBtn(); });
}

void Settings::UpdateSettingsUI() {
  auto audio = AudioManager::Instance;
  // A toggle is on only at a volume of exactly 1, matching the 1 or 0 the handlers write; a volume
  // of 0.5 would show as off. The silent setter matters: a plain change would run the handlers,
  // write the values back and, for vibration, ask for a buzz on opening the panel.
  if (soundToggle && audio) soundToggle->SetIsOnWithoutNotify(audio->SfxVolume() == 1);
  if (musicToggle && audio) musicToggle->SetIsOnWithoutNotify(audio->BgmVolume() == 1);
  if (vibrationToggle) vibrationToggle->SetIsOnWithoutNotify(GameData::IsVibrationOn());
}

void Settings::OnClickSoundBtn(bool isOn) {
  if (auto audio = AudioManager::Instance) audio->SetSfxVolume(isOn ? 1.0f : 0.0f);
}

void Settings::OnClickMusicBtn(bool isOn) {
  if (auto audio = AudioManager::Instance) audio->SetBgmVolume(isOn ? 1.0f : 0.0f);
}

void Settings::OnClickVibrationBtn(bool isOn) {
  // The flag is stored before the buzz is requested, so the request already meets the new choice.
  GameData::SetIsVibrationOn(isOn);
  HapticFeedback::Vibrate(runtime(), services::HapticType::SoftImpact);  // felt only when switched on
}

// Switching the object off is all that closing takes; the next opening runs OnEnable, which reads
// the values afresh.
void Settings::OnClickCloseSettingsBtn() { gameObject().SetActive(false); }

void Settings::PlayClickSfx() {
  if (auto audio = AudioManager::Instance) audio->PlaySfx(clickSfx);
}

static engine::Registration<Settings> settingsReg("Settings", [](auto& f) {
  f.Field("soundToggle", &Settings::soundToggle);
  f.Field("musicToggle", &Settings::musicToggle);
  f.Field("vibrationToggle", &Settings::vibrationToggle);
  f.Field("clickSfx", &Settings::clickSfx);
  f.Field("closeBtn", &Settings::closeBtn);
});
