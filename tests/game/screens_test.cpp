// The screens over the real gameplay scene: what each end of a level shows
// and where each button leads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/game_object.h"
#include "engine/log.h"
#include "game/cash/currency_manager.h"
#include "mediation/custom_ads_script.h"
#include "mediation/sdk_manager.h"
#include "engine/ui/text.h"
#include "game/data/game_data.h"
#include "game/enemy/enemy.h"
#include "game/level/game_manager.h"
#include "game/level/level_info.h"
#include "game/player/player.h"
#include "game/sim/sim_driver.h"
#include "game/ui/ui_manager.h"

namespace {
SimOptions Progress(int display, int tutorialShown, int levelNumber) {
  SimOptions o;
  o.setInts = {{"DisplayLevelNumber", display}, {"TutorialShown", tutorialShown}, {"LevelNumber", levelNumber}};
  o.untilValue = 100000;
  return o;
}
void RunSeconds(SimSession& s, double seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) s.Step();
}
UIManager& Ui() { return *UIManager::Instance; }
GameManager& Gm() { return *GameManager::Instance; }
bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }
void KillAll() {
  for (auto& e : Gm().currentLevel->enemies) e->TakeHit({1, 0, 0});
}
}  // namespace

TEST(Screens, AWonLevelShowsItsNumberAndItsButtonMovesOnToTheNext) {
  SimSession s(Progress(9, 9, 2));
  s.Step();
  EXPECT_EQ(Ui().levelNumberDisplay->text, "LEVEL 09");
  EXPECT_TRUE(Shown(Ui().mainMenuPanel));
  Ui().OnClickPlayBtn();
  EXPECT_FALSE(Shown(Ui().mainMenuPanel));
  EXPECT_EQ(GameData::GameplayState, GameplayState::play);
  KillAll();
  RunSeconds(s, 1.0);
  EXPECT_FALSE(Shown(Ui().levelCompletePanel)) << "2 s of game time first";
  RunSeconds(s, 3.0);
  EXPECT_TRUE(Shown(Ui().levelCompletePanel));
  EXPECT_FALSE(Shown(Ui().gameplayPanel));
  EXPECT_EQ(Ui().levelCompleteLevelText->text, "LEVEL 9");
  Ui().OnClickLevelCompleteClaimBtn();
  RunSeconds(s, 2.2);
  EXPECT_EQ(GameData::DisplayLevelNumber(), 10);
  EXPECT_EQ(GameData::LevelNumber(), 3);
  EXPECT_EQ(Gm().currentLevelResource(), "Levels/Level 4");
  EXPECT_EQ(GameData::GameplayState, GameplayState::menu);
}

TEST(Screens, AFinishedTutorialCountsAsShownAndTheSameNumberPlaysTheNormalLevel) {
  SimSession s(Progress(2, 1, 1));
  s.Step();
  EXPECT_EQ(Ui().levelNumberDisplay->text, "TUTORIAL 2");
  EXPECT_EQ(Ui().tutorialCompleteTitleText->text, "TUTORIAL 2");
  Ui().OnClickPlayBtn();
  KillAll();
  RunSeconds(s, 3.0);
  ASSERT_TRUE(Shown(Ui().tutorialCompletePanel));
  Ui().OnClickTutorialContinueBtn();
  RunSeconds(s, 0.1);
  EXPECT_EQ(GameData::TutorialShown(), 2);
  EXPECT_EQ(Gm().currentLevelResource(), "Levels/Level 2");
}

TEST(Screens, TheFirstLossOffersAFreeReviveOnceAndContinueReplaysTheLevel) {
  SimSession s(Progress(5, 5, 4));
  s.Step();
  Ui().OnClickPlayBtn();
  ASSERT_TRUE(Gm().player);
  for (int i = 0; i < Gm().player->maxPlayerHealth; ++i) Gm().player->TakeHit({1, 0, 0});
  RunSeconds(s, 2.5);
  ASSERT_TRUE(Shown(Ui().levelFailedPanel));
  EXPECT_FALSE(Ui().levelFailedNoThanksBtnText->enabled()) << "the free revive's look";
  EXPECT_TRUE(Shown(Ui().showOnLevelFailedVideoBtn[0]));
  EXPECT_FALSE(Shown(Ui().hideOnLevelFailedVideoBtn[0]));
  Ui().OnClickFailedReviveBtn();
  EXPECT_EQ(GameData::PlayerLevelFailCount(), 1);
  EXPECT_FALSE(Shown(Ui().levelFailedPanel));
  EXPECT_EQ(GameData::GameplayState, GameplayState::play);
  EXPECT_FALSE(Gm().player->IsDead());
  EXPECT_TRUE(Ui().hideOnLevelFailedVideoBtn[0]->activeSelf()) << "later revives cost a video";

  for (int i = 0; i < Gm().player->maxPlayerHealth; ++i) Gm().player->TakeHit({1, 0, 0});
  RunSeconds(s, 2.5);
  ASSERT_TRUE(Shown(Ui().levelFailedPanel));
  Ui().OnClickFailedContinueBtn();
  RunSeconds(s, 0.1);
  EXPECT_EQ(Gm().currentLevelResource(), "Levels/Level 5") << "the lost level again";
  EXPECT_EQ(GameData::DisplayLevelNumber(), 5);
}

TEST(Screens, VideoOffersGoThroughTheAdsFacadeAndPayNothingUntilAnAdCanBeShown) {
  auto server = std::filesystem::path(::testing::TempDir()) / "screens-ads-server.json";
  std::ofstream(server) << R"({"ShowVerbose": true})";
  SimOptions o = Progress(5, 5, 4);
  o.setInts.push_back({"PlayerLevelFailCount", 1});  // the free revive is used
  o.services.emplace();
  o.services->remoteConfig.serverFile = server;
  o.services->ads.profile = services::AdsProfile::NoFill;  // no ad ever loads
  SimSession s(o);
  TarnwickMediation::CustomAdsScript::Instance->AD_TIME = 0;  // no interstitial waits for the timer
  std::vector<std::string> log;
  engine::Log::Of(s.runtime()).sink = [&](std::string_view line) { log.emplace_back(line); };
  TarnwickMediation::SDKManager::Instance->InTestingMode = true;
  auto logged = [&](const std::string& part) {
    for (auto& l : log) {
      if (l.find(part) != std::string::npos) return true;
    }
    return false;
  };
  s.Step();
  Ui().OnClickPlayBtn();
  for (int i = 0; i < Gm().player->maxPlayerHealth; ++i) Gm().player->TakeHit({1, 0, 0});
  RunSeconds(s, 2.5);
  ASSERT_TRUE(Shown(Ui().levelFailedPanel));
  Ui().OnClickFailedReviveBtn();
  RunSeconds(s, 1);
  EXPECT_TRUE(logged("Ads Call : Video Placement : Revive"));
  EXPECT_EQ(GameData::GameplayState, GameplayState::over) << "no video watched, nobody revived";
  EXPECT_EQ(Gm().outcome(), GameManager::Outcome::Lost);
  EXPECT_TRUE(Shown(Ui().levelFailedPanel));

  int cash = CurrencyManager::Instance->Amount();
  Gm().ClaimReward(3, {});
  RunSeconds(s, 2.5);
  EXPECT_TRUE(logged("Ads Call : Video Placement : Multiplier"));
  EXPECT_EQ(CurrencyManager::Instance->Amount(), cash) << "a multiplied reward waits for its video";
  Gm().ClaimReward(1, {});
  EXPECT_TRUE(logged("Ads Call : Interstitial Placement : LevelCompleteClaimBtn"));
  Ui().OnClickFailedContinueBtn();
  EXPECT_TRUE(logged("Ads Call : Interstitial Placement : FailedContinueBtn"));
  Ui().OnClickRestartBtn();
  EXPECT_TRUE(logged("Ads Call : Interstitial Placement : RestartBtn"));
  std::filesystem::remove(server);
}
