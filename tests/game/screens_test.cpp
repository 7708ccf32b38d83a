// The screens over the real gameplay scene: what each end of a level shows
// and where each button leads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cmath>
#include <memory>
#include <set>

#include "engine/game_object.h"
#include "engine/anim/animation.h"
#include "engine/log.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/render_system.h"
#include "engine/resources.h"
#include "engine/ui/image.h"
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
#include "game/ui/cash_reward_animation.h"
#include "game/ui/fps_display.h"
#include "game/ui/loading_screen.h"
#include "mediation/custom_ads_script.h"
#include "game/ui/reward_multiplier.h"
#include "game/ui/ui_manager.h"
#include "game/shop/shop_manager.h"
#include "mediation/ads_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/files.h"
#include "tests/support/game_access.h"

namespace {
RewardMultiplier& Reward() { return *Ui().levelCompletePanel->GetComponentInChildren<RewardMultiplier>(true); }
void KillAll() {
  for (auto& e : Manager().currentLevel->enemies) e->TakeHit({1, 0, 0});
}
}  // namespace

TEST(Screens, AWonLevelShowsItsNumberAndItsButtonMovesOnToTheNext) {
  SimSession s(Progress(9, 9, 2));
  s.Step();
  EXPECT_EQ(Ui().levelNumberDisplay->text, "LEVEL 9") << "the HUD names the level as the complete screen does";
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
  Reward().OnClickNoThanksBtn();
  RunSeconds(s, 2.2);
  EXPECT_EQ(GameData::DisplayLevelNumber(), 10);
  EXPECT_EQ(GameData::LevelNumber(), 3);
  EXPECT_EQ(Manager().currentLevelResource(), "Levels/Level 4");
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
  EXPECT_EQ(Manager().currentLevelResource(), "Levels/Level 2");
}

TEST(Screens, TheFirstLossOffersAFreeReviveOnceAndContinueReplaysTheLevel) {
  SimSession s(Progress(5, 5, 4));
  s.Step();
  Ui().OnClickPlayBtn();
  ASSERT_TRUE(Manager().player);
  for (int i = 0; i < Manager().player->maxPlayerHealth; ++i) Manager().player->TakeHit({1, 0, 0});
  RunSeconds(s, 2.5);
  ASSERT_TRUE(Shown(Ui().levelFailedPanel));
  EXPECT_FALSE(Ui().levelFailedNoThanksBtnText->enabled()) << "the free revive's look";
  EXPECT_TRUE(Shown(Ui().showOnLevelFailedVideoBtn[0]));
  EXPECT_FALSE(Shown(Ui().hideOnLevelFailedVideoBtn[0]));
  Ui().OnClickFailedReviveBtn();
  EXPECT_EQ(GameData::PlayerLevelFailCount(), 1);
  EXPECT_FALSE(Shown(Ui().levelFailedPanel));
  EXPECT_EQ(GameData::GameplayState, GameplayState::play);
  EXPECT_FALSE(Manager().player->IsDead());
  EXPECT_TRUE(Ui().hideOnLevelFailedVideoBtn[0]->activeSelf()) << "later revives cost a video";

  for (int i = 0; i < Manager().player->maxPlayerHealth; ++i) Manager().player->TakeHit({1, 0, 0});
  RunSeconds(s, 2.5);
  ASSERT_TRUE(Shown(Ui().levelFailedPanel));
  Ui().OnClickFailedContinueBtn();
  RunSeconds(s, 0.1);
  EXPECT_EQ(Manager().currentLevelResource(), "Levels/Level 5") << "the lost level again";
  EXPECT_EQ(GameData::DisplayLevelNumber(), 5);
}

namespace {
// A level lost to the player's own input: on Level 3 a shot up at 100
// degrees swings the hero onto the ledge beside the top swordsman, who
// strikes him every 3.5 s; the sixth blow kills him (about 23 s), the failed
// screen follows 2 s later. Runs until that screen shows (or 30 s pass).
SimSession& LoseLevel3(std::unique_ptr<SimSession>& s, SimOptions o) {
  using K = SimInputStep::Kind;
  o.input.push_back({K::Press, 0.1, {}, "Play Button"});
  AppendAim(o.input, 0.5, 100, 200, 0.3);
  s = std::make_unique<SimSession>(o);
  for (int f = 0; f < 30 * 60 && !(UIManager::Instance && Shown(Ui().levelFailedPanel)); ++f) s->Step();
  return *s;
}
bool FreeLook() {
  auto& free = Ui().showOnLevelFailedVideoBtn;
  auto& video = Ui().hideOnLevelFailedVideoBtn;
  return Shown(free[0]) && !Shown(video[0]) && !Ui().levelFailedNoThanksBtnText->enabled();
}
}  // namespace

// The first loss of an installation: the revive in its free look and no
// continue text; pressing it revives at the spawn point at once, and the
// button turns to its video look.
TEST(Screens, TheFirstLevelLostByInputOffersTheFreeReviveAndItsPressPlaysOn) {
  std::unique_ptr<SimSession> session;
  SimSession& s = LoseLevel3(session, Progress(3, 3, 2));
  ASSERT_TRUE(Shown(Ui().levelFailedPanel)) << "the hero outlived the swordsman's six blows";
  EXPECT_EQ(s.Result().result, "lost");
  EXPECT_FALSE(Shown(Ui().gameplayPanel));
  EXPECT_TRUE(FreeLook());
  s.Continue({{SimInputStep::Kind::Press, Now(s), {}, "Revive Button"}});
  RunSeconds(s, 0.1);
  EXPECT_FALSE(Shown(Ui().levelFailedPanel));
  EXPECT_TRUE(Shown(Ui().gameplayPanel));
  EXPECT_EQ(GameData::GameplayState, GameplayState::play);
  EXPECT_FALSE(Manager().player->IsDead());
  EXPECT_NEAR(Manager().player->transform().position().x, Manager().currentLevel->playerSpawnPoint->position().x, 0.5f);
  EXPECT_EQ(GameData::PlayerLevelFailCount(), 1);
  EXPECT_TRUE(Ui().hideOnLevelFailedVideoBtn[0]->activeSelf()) << "the next revive costs a video";
  EXPECT_TRUE(Ui().levelFailedNoThanksBtnText->enabled());
}

// A later loss, in a later scene: the revive keeps the screen design's video
// look; with no video to show its press changes nothing, and continue
// replays the lost level under the same number.
TEST(Screens, ALaterLevelLostByInputAsksAVideoToReviveAndContinueReplaysTheLevel) {
  SimOptions o = Progress(3, 3, 2);
  o.setInts.push_back({"PlayerLevelFailCount", 1});
  std::unique_ptr<SimSession> session;
  SimSession& s = LoseLevel3(session, o);
  ASSERT_TRUE(Shown(Ui().levelFailedPanel)) << "the hero outlived the swordsman's six blows";
  EXPECT_FALSE(Shown(Ui().showOnLevelFailedVideoBtn[0]));
  EXPECT_TRUE(Shown(Ui().hideOnLevelFailedVideoBtn[0]));
  EXPECT_TRUE(Ui().levelFailedNoThanksBtnText->enabled());
  using K = SimInputStep::Kind;
  s.Continue({{K::Press, Now(s), {}, "Revive Button"}, {K::Press, Now(s) + 0.2, {}, "Continue Button"}});
  RunSeconds(s, 0.1);
  EXPECT_TRUE(Shown(Ui().levelFailedPanel)) << "no video was watched";
  EXPECT_EQ(GameData::GameplayState, GameplayState::over) << "no revive";
  RunSeconds(s, 0.3);
  EXPECT_EQ(Manager().currentLevelResource(), "Levels/Level 3") << "the lost level again";
  EXPECT_EQ(GameData::DisplayLevelNumber(), 3);
  EXPECT_EQ(GameData::GameplayState, GameplayState::menu);
  EXPECT_TRUE(Shown(Ui().mainMenuPanel));
}

TEST(Screens, VideoOffersGoThroughTheAdsFacadeAndPayNothingUntilAnAdCanBeShown) {
  TempDir tmp("screens-ads-server");
  auto server = tmp / "screens-ads-server.json";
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
  for (int i = 0; i < Manager().player->maxPlayerHealth; ++i) Manager().player->TakeHit({1, 0, 0});
  RunSeconds(s, 2.5);
  ASSERT_TRUE(Shown(Ui().levelFailedPanel));
  Ui().OnClickFailedReviveBtn();
  RunSeconds(s, 1);
  EXPECT_TRUE(logged("Ads Call : Video Placement : Revive"));
  EXPECT_EQ(GameData::GameplayState, GameplayState::over) << "no video watched, nobody revived";
  EXPECT_EQ(Manager().outcome(), GameManager::Outcome::Lost);
  EXPECT_TRUE(Shown(Ui().levelFailedPanel));

  int cash = CurrencyManager::Instance->Amount();
  Manager().ClaimReward(3, {});
  RunSeconds(s, 2.5);
  EXPECT_TRUE(logged("Ads Call : Video Placement : Multiplier"));
  EXPECT_EQ(CurrencyManager::Instance->Amount(), cash) << "a multiplied reward waits for its video";
  Manager().ClaimReward(1, {});
  EXPECT_TRUE(logged("Ads Call : Interstitial Placement : LevelCompleteClaimBtn"));
  Ui().OnClickFailedContinueBtn();
  EXPECT_TRUE(logged("Ads Call : Interstitial Placement : FailedContinueBtn"));
  Ui().OnClickRestartBtn();
  EXPECT_TRUE(logged("Ads Call : Interstitial Placement : RestartBtn"));
}

// Level 9 won with 40 picked: the labels read the reward times 1..5, the
// needle's zones set the factor, and only the plain reward is paid while no
// video can be watched to its end.
TEST(Screens, TheRewardNeedleSetsTheFactorAndOnlyAWatchedVideoMultipliesTheReward) {
  SimSession s(Progress(9, 9, 2));
  s.Step();
  Ui().OnClickPlayBtn();
  Manager().cashPicked = 40;
  KillAll();
  RunSeconds(s, 4.0);
  ASSERT_TRUE(Shown(Ui().levelCompletePanel));
  RewardMultiplier& r = Reward();
  int reward = Manager().baseReward + 40;
  ASSERT_EQ(r.rewardTexts.size(), 5u);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(r.rewardTexts[i]->text, std::to_string(reward * static_cast<int>(i + 1)));
  EXPECT_TRUE(Shown(Ui().noThanksBtn));

  // The needle sweeps: within its clip it reports more than one zone, one label at a time.
  std::set<int> factors;
  for (int i = 0; i < 150; ++i) {
    s.Step();
    factors.insert(r.multiplier);
    int shown = 0;
    for (auto& t : r.rewardTexts) shown += t->gameObject().activeInHierarchy();
    ASSERT_EQ(shown, 1);
    EXPECT_EQ(Shown(r.adBanner), r.multiplier != 1);
  }
  EXPECT_GE(factors.size(), 3u);
  r.Multiplier(3);
  int cash = CurrencyManager::Instance->Amount();
  r.OnClickClaimRewardBtn();
  RunSeconds(s, 2.5);
  EXPECT_EQ(CurrencyManager::Instance->Amount(), cash) << "no video watched: nothing paid";
  EXPECT_TRUE(r.claimBtn->interactable);
  EXPECT_EQ(Manager().currentLevelResource(), "Levels/Level 3") << "no next level either";
  r.Multiplier(1);
  r.OnClickClaimRewardBtn();
  EXPECT_EQ(CurrencyManager::Instance->Amount(), cash + reward) << "factor 1 pays at once";
  EXPECT_FALSE(r.claimBtn->interactable);
  EXPECT_FALSE(r.noThanksBtn->interactable);
  RunSeconds(s, 2.2);
  EXPECT_EQ(Manager().currentLevelResource(), "Levels/Level 4");
}

// Level 1 won by a shot straight right, with the ad services up (the ads
// load one after another as soon as they can): the claim pressed while the
// needle is on a factor above 1 plays the rewarded video; once it is watched
// to its end the reward times that factor is paid, and 2 s later the loading
// bar fills and the next level loads.
TEST(Screens, AClaimAtTheNeedlesFactorPaysTheRewardTimesItOnceItsVideoIsWatched) {
  TempDir tmp("screens-claim-server");
  auto server = tmp / "screens-claim-server.json";
  std::ofstream(server) << R"({"AdsLoadingStrategy": 1, "ShowLoading": true})";
  SimOptions o = Progress(1, 2, 0);
  o.services.emplace();
  o.services->remoteConfig.serverFile = server;
  using K = SimInputStep::Kind;
  o.input.push_back({K::Press, 0.1, {}, "Play Button"});
  AppendAim(o.input, 0.5, 0, 200, 0.3);
  SimSession s(o);
  auto ads = [] { return TarnwickMediation::CustomAdsScript::Instance; };
  int frames = 0;
  auto runUntil = [&](auto done) {
    while (!done() && frames++ < 60 * 40) s.Step();
    return done();
  };
  ASSERT_TRUE(runUntil([] { return UIManager::Instance && Shown(Ui().levelCompletePanel); }));
  // The start-up's app-open ad comes up over the game meanwhile, and the
  // filler offers the next character over the reward: the player waits out
  // the ad, declines the offer, and claims once a video is ready.
  ASSERT_TRUE(runUntil([&] {
    return ads()->IsRewardedVideoLoaded() && !TarnwickMediation::AdsManager::IsAdShowing && ShopManager::Instance->characterUnlock &&
           Shown(ShopManager::Instance->characterUnlock);
  }));
  s.Continue({{K::Press, Now(s) + 0.05, {}, "Unlock No Thanks Button"}});
  RunSeconds(s, 0.1);
  ASSERT_FALSE(Shown(ShopManager::Instance->characterUnlock));
  int factor = Reward().multiplier, cash = CurrencyManager::Instance->Amount();
  ASSERT_GT(factor, 1);
  int reward = Manager().cashPicked + Manager().baseReward;
  int loads = 0;
  s.runtime().onSceneLoaded = [&](int) { ++loads; };
  s.Continue({{K::Press, Now(s) + 0.01, {}, "Claim Button"}});
  s.Step();
  factor = Reward().multiplier;  // the needle's factor when the press landed
  ASSERT_TRUE(runUntil([&] { return CurrencyManager::Instance->Amount() != cash; })) << "the video was never watched";
  EXPECT_EQ(CurrencyManager::Instance->Amount(), cash + reward * factor);
  EXPECT_EQ(Reward().multiplier, factor) << "the needle stopped where it was claimed";
  double paidAt = Now(s);
  ASSERT_TRUE(runUntil([] { return LoadingScreen::Instance && Shown(LoadingScreen::Instance->loadingScreen); }));
  EXPECT_NEAR(Now(s) - paidAt, 2.0, 0.1);
  EXPECT_EQ(loads, 0) << "the bar fills first";
  ASSERT_TRUE(runUntil([&] { return loads == 1; }));
  s.Step();
  EXPECT_EQ(Manager().currentLevelResource(), "Levels/Level 2");
  EXPECT_EQ(GameData::DisplayLevelNumber(), 2);
}

// Icons start from their anchors' centre, spread to their designed places at
// 750 a second, wait 0.2 s, fly into the counter at 5000 a second and vanish.
TEST(Screens, TheCashBurstSpreadsWaitsAndFliesIntoTheCounter) {
  SimSession s(Progress(9, 9, 2));
  s.Step();
  Ui().OnClickPlayBtn();
  KillAll();
  RunSeconds(s, 4.0);
  ASSERT_TRUE(Shown(Ui().levelCompletePanel));
  CashRewardAnimation& burst = *Reward().cashAnimation;
  ASSERT_FALSE(burst.animationIcons.empty());
  engine::RectTransform& icon = *burst.animationIcons[0];
  engine::Vector2 target = burst.localPos[0];
  float distance = target.magnitude();
  ASSERT_GT(distance, 20.0f);
  Reward().OnClickNoThanksBtn();
  EXPECT_TRUE(icon.gameObject().activeInHierarchy());
  EXPECT_EQ(icon.anchoredPosition.x, 0.0f);
  s.Step();
  EXPECT_NEAR(icon.anchoredPosition.magnitude(), 750.0f / 60, 0.01f);
  int frames = 1;
  while (burst.burstMove && frames < 600) s.Step(), ++frames;
  EXPECT_NEAR(frames, std::ceil(distance / (750.0f / 60)), 1.0);
  EXPECT_EQ(icon.anchoredPosition, target);
  EXPECT_TRUE(burst.referenceMove);
  RunSeconds(s, 0.15);
  EXPECT_NE(icon.transform().parent(), &burst.referenceIcon->transform()) << "still waiting out the delay";
  RunSeconds(s, 0.1);
  EXPECT_EQ(icon.transform().parent(), &burst.referenceIcon->transform());
  for (int i = 0; i < 60 && burst.referenceMove; ++i) s.Step();
  EXPECT_FALSE(burst.referenceMove);
  EXPECT_FALSE(icon.gameObject().activeSelf());
}

// Level 23 (five enemies, display 5 of a row of five): bars 0-3 won, bar 4
// current and pulsing; the mission row uses slots 0-3 and the last, coming
// up 0.08 s apart, and marks fill in entry order one per death.
TEST(Screens, LevelAndMissionBarsShowTheGroupAndFillOnePerKill) {
  SimSession s(Progress(5, 5, 22));
  s.Step();
  ASSERT_EQ(Manager().currentLevel->EnemyCount(), 5);
  auto& bars = Ui().levelBars;
  ASSERT_EQ(bars.size(), 5u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(bars[i]->color, Ui().completedLevelColor) << i;
  EXPECT_EQ(bars[4]->color, Ui().currentLevelColor);
  auto pulse = bars[4]->gameObject().GetComponent<engine::Animation>();
  ASSERT_TRUE(pulse);
  EXPECT_TRUE(pulse->IsPlaying(UIManager::levelBarAnimationString));
  EXPECT_FALSE(bars[0]->gameObject().GetComponent<engine::Animation>());

  auto& slots = Ui().missionProgressBars;
  auto& active = Ui().activeMissionBars;
  ASSERT_EQ(active.size(), 5u);
  const size_t expected[] = {0, 1, 2, 3, slots.size() - 1};
  for (size_t j = 0; j < 5; ++j) EXPECT_EQ(active[j]._base.get(), slots[expected[j]]._base.get()) << j;
  for (size_t i = 4; i + 1 < slots.size(); ++i) EXPECT_FALSE(slots[i]._base->activeSelf()) << i;

  Ui().OnClickPlayBtn();
  std::vector<int> startFrame(5, -1);
  for (int f = 1; f <= 40; ++f) {
    s.Step();
    for (size_t j = 0; j < 5; ++j) {
      if (startFrame[j] < 0 && active[j].animation->isPlaying()) startFrame[j] = f;
    }
  }
  for (size_t j = 1; j < 5; ++j) EXPECT_NEAR(startFrame[j] - startFrame[j - 1], 0.08 * 60, 1.0) << j;

  auto& enemies = Manager().currentLevel->enemies;
  for (size_t k : {4u, 0u, 2u}) enemies[k]->TakeHit({1, 0, 0});
  for (size_t j = 0; j < 5; ++j) EXPECT_EQ(active[j].killBase->activeSelf(), j < 3) << j;

  Ui().missionProgressBars.resize(4);
  try {
    Ui().InitializeMissionProgressBars();
    ADD_FAILURE() << "five enemies do not fit four slots";
  } catch (const engine::ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("Fix enemy or bar count!"), std::string::npos) << e.what();
  }
}

// Level 4's three enemies downed by four shots (the solver's win): after
// each death one more mission mark shows, in entry order, until the level is won.
TEST(Screens, TheMissionMarksFillOnePerKillAsThePlayerDownsTheLevel) {
  SimOptions o = Progress(4, 4, 3);
  o.start = true;
  for (auto [at, angle] : {std::pair{0.633, 90.0}, {2.883, 220.0}, {4.850, 70.0}, {6.833, 260.0}}) AppendAim(o.input, at, angle, 200, 0.1);
  SimSession s(o);
  s.Step();
  auto& bars = Ui().activeMissionBars;
  ASSERT_EQ(bars.size(), 3u);
  std::vector<int> marksAtDeath;
  int deaths = 0;
  for (int f = 0; f < 12 * 60 && deaths < 3 && s.Step(); ++f) {
    if (Manager().enemyDeathToll == deaths) continue;
    deaths = Manager().enemyDeathToll;
    int marks = 0;
    for (size_t j = 0; j < bars.size(); ++j) {
      marks += bars[j].killBase->activeSelf();
      EXPECT_EQ(bars[j].killBase->activeSelf(), static_cast<int>(j) < deaths) << "entry " << j << " after " << deaths;
    }
    marksAtDeath.push_back(marks);
  }
  EXPECT_EQ(marksAtDeath, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(s.Result().result, "won");
}

// Off, a restart reloads at once; on, the bar fills over loadingTime of real
// time (slow motion or not), then hides and the scene reloads. The one
// loading screen outlives the reloads.
TEST(Screens, TheLoadingBarFillsInRealTimeBeforeEachReloadWhenShowLoadingIsOn) {
  SimOptions o = Progress(5, 5, 4);
  o.services.emplace();
  SimSession s(o);
  int loads = 0;
  s.runtime().onSceneLoaded = [&](int) { ++loads; };
  s.Step();
  auto loading = LoadingScreen::Instance;
  ASSERT_TRUE(loading);
  Ui().OnClickRestartBtn();
  s.Step();
  EXPECT_EQ(loads, 1) << "ShowLoading off: no bar";

  TarnwickMediation::CustomAdsScript::Instance->ShowLoading = true;
  loading->loadingTime = 0.5f;
  Ui().OnClickRestartBtn();
  s.runtime().time().timeScale = 0.2f;  // slow motion does not slow the bar
  EXPECT_TRUE(loading->loadingScreen->activeInHierarchy());
  RunSeconds(s, 0.4);
  EXPECT_EQ(loads, 1);
  EXPECT_NEAR(loading->loadingFillBar->fillAmount, 0.4f / 0.5f, 0.05f);
  RunSeconds(s, 0.15);
  EXPECT_EQ(loads, 2);
  EXPECT_FALSE(loading->loadingScreen->activeInHierarchy());
  EXPECT_EQ(LoadingScreen::Instance.get(), loading.get()) << "later copies remove themselves";
}

// A steady 60 frames a second, under slow motion too: the read-outs show 60
// after an interval (five times longer in real time at scale 0.2); the
// median starts at 0 and climbs by a twentieth of the average per interval.
TEST(Screens, TheFrameRateOverlaysReadTheRealRateBehindTheirSetting) {
  {
    SimSession off(Progress(5, 5, 4));
    off.Step();
    EXPECT_FALSE(Shown(Ui().fpsOverlay));
  }
  SimOptions o = Progress(5, 5, 4);
  o.setInts.push_back({GameData::FPS_OVERLAY_KEY, 1});
  SimSession s(o);
  s.Step();
  ASSERT_TRUE(Shown(Ui().fpsOverlay));
  auto display = Ui().fpsOverlay->GetComponentInChildren<FPSDisplay>();
  auto counter = Ui().fpsOverlay->GetComponentInChildren<SC_FPSCounter>();
  ASSERT_TRUE(display && counter);
  EXPECT_EQ(counter->UIText->text, "FPS : 0");
  RunSeconds(s, 0.52);
  EXPECT_EQ(display->uguiText->text, "60.00 FPS (16.7 ms)");
  EXPECT_EQ(counter->UIText->text, "FPS : 60");
  EXPECT_NEAR(display->FPSAverage(), 6.0f, 0.01f);
  EXPECT_NEAR(display->FPSMedian(), 0.3f, 0.01f);

  s.runtime().time().timeScale = 0.2f;
  float median = display->FPSMedian();
  RunSeconds(s, 1.0);
  EXPECT_NEAR(display->FPSMedian(), median, 1e-4f) << "at scale 0.2 an interval takes 2.5 s";
  RunSeconds(s, 1.6);
  EXPECT_NEAR(display->CurrentFPS(), 60.0f, 0.01f);
  EXPECT_GT(display->FPSMedian(), median);
}

TEST(Screens, TheBackButtonClosesThePanelOnTopAndOnTheMenuAsksBeforeQuitting) {
  for (bool quit : {false, true}) {
    SimSession s(Progress(3, 3, 2));
    s.Step();
    auto back = [&] {
      s.runtime().input().PushBack();
      s.Step();
    };
    ASSERT_TRUE(Ui().quitPanel);
    back();
    EXPECT_TRUE(Shown(Ui().quitPanel)) << "the menu asks first";
    if (quit) {
      Ui().quitYesBtn->onClick.Invoke();
      EXPECT_TRUE(s.runtime().quitRequested());
      continue;
    }
    EXPECT_FALSE(s.runtime().quitRequested());
    back();
    EXPECT_FALSE(Shown(Ui().quitPanel)) << "back again closes the question";
    EXPECT_TRUE(Shown(Ui().mainMenuPanel));

    Ui().OnClickSettingsBtn();
    back();
    EXPECT_FALSE(Shown(Ui().settingsPanel)) << "the open panel closes, and nothing more";
    EXPECT_FALSE(Shown(Ui().quitPanel));

    Ui().OnClickPlayBtn();
    s.Step();
    back();
    EXPECT_FALSE(Shown(Ui().quitPanel)) << "in play there is no menu to quit from";
    EXPECT_FALSE(s.runtime().quitRequested());
  }
}

TEST(Screens, APanelFadesInAsItComesOnAndOutAsItGoesOff) {
  SimSession s(Progress(3, 3, 2));
  auto& rs = s.runtime().GetSystem<engine::RenderSystem>();
  rs.DrawHeadless(true);
  auto& frame = static_cast<engine::NullRenderBackend&>(rs.renderer().backend()).frame();
  auto settingsTitle = [&]() -> const engine::TextDraw* {
    for (const auto& t : frame.texts)
      if (t.text == "SETTINGS" && t.pixelSize > 64) return &t;  // the panel's title, not the menu's button
    return nullptr;
  };
  s.Step();
  ASSERT_FALSE(settingsTitle());
  Ui().OnClickSettingsBtn();
  s.Step();
  ASSERT_TRUE(settingsTitle());
  float coming = settingsTitle()->color.a;
  RunSeconds(s, 0.5);
  ASSERT_TRUE(settingsTitle());
  float shown = settingsTitle()->color.a;
  EXPECT_LT(coming, shown) << "it fades in";

  Ui().settingsPanel->SetActive(false);
  s.Step();
  ASSERT_TRUE(settingsTitle()) << "gone off, it is still drawn a moment";
  EXPECT_LT(settingsTitle()->color.a, shown);
  RunSeconds(s, 0.5);
  EXPECT_FALSE(settingsTitle()) << "and then not";
}
