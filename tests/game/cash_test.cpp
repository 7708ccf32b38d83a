/*
 * Follows money from pickup to balance to the number on screen. Counter runs a CurrencyManager
 * alone with a text, so the counting can be checked frame by frame against the balance, which
 * changes at once. The reward and bundle tests use a full session, where picked cash gathers in
 * the GameManager and ClaimReward pays it into the balance.
 */
#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "engine/prefs.h"
#include "engine/runtime.h"
#include "engine/ui/text.h"
#include "game/cash/currency_manager.h"
#include "game/cash/money_bundle.h"
#include "game/enemy/enemy.h"
#include "game/level/game_manager.h"
#include "game/level/level_info.h"
#include "game/player/player.h"
#include "game/sim/sim_driver.h"
#include "game/ui/ui_manager.h"

namespace {
struct Counter {
  engine::Runtime rt;
  CurrencyManager* cash;
  engine::Text* text;
  explicit Counter(int stored) {
    // Stored before the manager exists, so the frame run at the end of this constructor already
    // shows this balance.
    engine::PlayerPrefs::SetInt("CurrencyAmount", stored);
    auto& go = rt.CreateObject("cash");
    text = &go.AddComponent<engine::Text>();
    cash = &go.AddComponent<CurrencyManager>();
    cash->valueText = text->ref<engine::Text>();
    rt.Frame(1.0f / 60);
  }
  int shown() const { return std::stoi(text->text); }
};
}  // namespace

TEST(CurrencyManager, TheCounterCountsToTheNewBalanceAStepAFrame) {
  struct Case {
    int change;
    float delay;
    int firstStep;  // what the first frame after the delay shows, from 1000
    int frames;     // frames of counting
  };
  // The step grows with the change, and the first step also takes the remainder. For 1234 the step
  // is 50 and the remainder 34: the first frame shows 1084, and 23 more steps of 50 reach 2234, 24
  // frames in all. 250 and -300 divide evenly by 5, and 7 goes by ones.
  for (Case c : {Case{1234, 1.0f, 1000 + 34 + 50, 24}, Case{250, 0, 1005, 50}, Case{-300, 0, 995, 60}, Case{7, 0, 1001, 7}}) {
    SCOPED_TRACE(c.change);
    Counter k(1000);
    EXPECT_EQ(k.shown(), 1000);
    c.change >= 0 ? k.cash->Add(c.change, c.delay) : k.cash->Deduct(-c.change, c.delay);
    EXPECT_EQ(k.cash->Amount(), 1000 + c.change) << "the balance is stored at once";
    // The first step shows at the end of the frame in which the delay runs out.
    int firstFrame = std::max(1, static_cast<int>(c.delay * 60 + 0.5));
    k.rt.RunFrames(firstFrame - 1, 1.0f / 60);
    EXPECT_EQ(k.shown(), 1000) << "nothing moves during the delay";
    k.rt.Frame(1.0f / 60);
    EXPECT_EQ(k.shown(), c.firstStep);
    // The first counting frame has already run, so frames - 2 more stop one short of the end: for
    // 7 that is 1 + 5 = 6 frames, showing 1006.
    k.rt.RunFrames(c.frames - 2, 1.0f / 60);
    EXPECT_NE(k.shown(), 1000 + c.change) << "one frame before the end";
    k.rt.Frame(1.0f / 60);
    EXPECT_EQ(k.shown(), 1000 + c.change);
  }
}

TEST(CurrencyManager, AFreshInstallationShowsTheStartValue) {
  engine::Runtime rt;
  auto& go = rt.CreateObject("cash");
  auto& text = go.AddComponent<engine::Text>();
  auto& cash = go.AddComponent<CurrencyManager>();
  // Set before the first frame, and without Counter, which would store a balance of its own.
  cash.startValue = 250;
  cash.valueText = text.ref<engine::Text>();
  rt.Frame(1.0f / 60);
  EXPECT_EQ(text.text, "250");
  EXPECT_EQ(cash.Amount(), 250);
}

TEST(LevelReward, ClaimingWithoutMultiplierPaysPickedCashPlusTheBaseReward) {
  SimOptions o;
  o.setInts = {{"DisplayLevelNumber", 9}, {"TutorialShown", 9}, {"LevelNumber", 0}, {"CurrencyAmount", 40}};
  o.untilValue = 1e6;
  SimSession s(o);
  s.Step();
  UIManager::Instance->OnClickPlayBtn();
  auto gm = GameManager::Instance;
  gm->PickCash();
  gm->PickCash();
  EXPECT_EQ(gm->cashPicked, 20);
  gm->currentLevel->enemies[0]->TakeHit({1, 0, 0});
  gm->ClaimReward(1, {});
  // 40 was stored, the two picks add 10 each and the base reward is 100, which makes 160.
  EXPECT_EQ(CurrencyManager::Instance->Amount(), 40 + 20 + 100);
  // A multiplied reward waits for a rewarded video, which cannot be shown yet: nothing is paid.
  gm->ClaimReward(3, {});
  EXPECT_EQ(CurrencyManager::Instance->Amount(), 160);
}

TEST(MoneyBundle, BundlesScatterThenHomeInOnTheHeroAndAreCollectedOnce) {
  SimOptions o;
  o.setInts = {{"DisplayLevelNumber", 9}, {"TutorialShown", 9}, {"LevelNumber", 0}};
  o.untilValue = 1e6;
  SimSession s(o);
  s.Step();
  auto gm = GameManager::Instance;
  engine::Vector3 hero = gm->player->transform().position();
  gm->DropCashAtPosition(hero + engine::Vector3(4, 3, 0));
  gm->DropCashAtPosition(hero);  // right onto the hero: collected before reaching its scatter point
  for (int i = 0; i < 240; ++i) s.Step();
  // The sum is exact, so a bundle missed or collected twice would show, including those that start
  // on the hero.
  EXPECT_EQ(gm->cashPicked, 2 * gm->dropBundleCount * gm->cashDropValue);
}
