// Under every QA profile of the ad SDKs, a session of five levels with the
// revive and multiplier offers never hangs, never pays a reward twice or
// without a finished video, and stays playable.
#include <gtest/gtest.h>

#include "engine/event_channel.h"
#include "game/cash/currency_manager.h"
#include "game/data/game_data.h"
#include "game/enemy/enemy.h"
#include "game/level/game_manager.h"
#include "game/level/level_info.h"
#include "game/player/player.h"
#include "game/sim/sim_driver.h"
#include "game/ui/ui_manager.h"
#include "mediation/ad_event.h"
#include "mediation/ads_manager.h"
#include "tests/support/game_access.h"

namespace {


// Wraps a simulated session and counts reward events from the moment it is built. The subscription
// captures this, so a Session has to stay where it was constructed.
struct Session {
  SimSession s;
  int rewards[2] = {0, 0};  // revive, multiplier: ad_reward events seen
  explicit Session(const SimOptions& o) : s(o) {
    engine::EventChannel<TarnwickMediation::AdEvent>::Of(s.runtime()).Subscribe([this](const TarnwickMediation::AdEvent& e) {
      // Every placement other than "Revive" lands in the multiplier's slot.
      if (e.ev == "ad_reward") ++rewards[e.placement == "Revive" ? 0 : 1];
    });
  }
  // Counts sixty steps to a second. Adding 0.5 rounds to the nearest step before the cast cuts off
  // the fraction, so 2.5 s are 150 steps.
  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) s.Step();
  }
  // Runs until the predicate holds; false after `limit` seconds.
  bool RunUntil(const std::function<bool()>& done, double limit) {
    // The predicate is asked before each step, so nothing runs if it already holds, and once more
    // after the last step.
    for (int i = 0; i < limit * 60; ++i) {
      if (done()) return true;
      s.Step();
    }
    return done();
  }
};

class AdChaos : public ::testing::TestWithParam<services::AdsProfile> {};

TEST_P(AdChaos, FiveLevelsWithVideoOffersStayPlayableAndPayOnlyFinishedVideos) {
  SimOptions o;
  o.setInts = {{"DisplayLevelNumber", 5}, {"TutorialShown", 5}, {"LevelNumber", 4}, {"PlayerLevelFailCount", 1}};
  // Far more than the session needs, so the loops below decide when it ends.
  o.untilValue = 1e6;
  o.services.emplace();
  o.services->ads.profile = GetParam();
  // A video of 2 s fits into the 4 s waits after each offer. The slow answer of 30 s is longer
  // than any single wait below, so a slow profile may leave an offer unanswered.
  o.services->ads.fullScreenSeconds = 2;
  o.services->ads.slowSeconds = 30;
  Session x(o);
  x.Run(12);  // start-up and the splash phase
  // With the other profiles no video can finish, so their totals must stay at zero.
  bool rewardsPossible = GetParam() == services::AdsProfile::Normal || GetParam() == services::AdsProfile::Slow;
  int revived = 0, multiplied = 0;
  for (int level = 0; level < 5; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    // An ad may still cover the menu, so both conditions have to hold before play is pressed.
    ASSERT_TRUE(x.RunUntil([] { return GameData::GameplayState == GameplayState::menu && !TarnwickMediation::AdsManager::IsAdShowing; }, 10))
        << "the menu comes back";
    Ui().OnClickPlayBtn();
    // One hit per point of health, enough to bring the hero down.
    for (int i = 0; i < Manager().player->maxPlayerHealth; ++i) Manager().player->TakeHit({1, 0, 0});
    x.Run(2.5);
    ASSERT_TRUE(Shown(Ui().levelFailedPanel));
    // Taken before the offer, so only rewards from this level's revive are compared.
    int reviveRewards = x.rewards[0];
    Ui().OnClickFailedReviveBtn();
    Ui().OnClickFailedReviveBtn();  // a second tap asks for nothing more
    x.Run(4);
    bool wasRevived = GameData::GameplayState == GameplayState::play;
    // Works in both directions: a revived hero needs exactly one reward, and a hero still down
    // needs none. A double payment gives 2 and fails.
    EXPECT_EQ(wasRevived ? 1 : 0, x.rewards[0] - reviveRewards) << "a revive exactly for each finished video";
    // Without a revive the player must still get out through the continue button; the next round
    // then waits for the menu.
    if (!wasRevived) {
      Ui().OnClickFailedContinueBtn();
      x.Run(2.5);
      continue;
    }
    ++revived;
    // The dead hero's rag doll may have knocked one off its feet to its death.
    for (auto& e : Manager().currentLevel->enemies) {
      // Entries can be empty, because an enemy may be gone already.
      if (e) e->TakeHit({1, 0, 0});
    }
    ASSERT_TRUE(x.RunUntil([] { return Shown(Ui().levelCompletePanel); }, 6));
    int cash = CurrencyManager::Instance->Amount();
    int multiplierRewards = x.rewards[1];
    // The tripled claim depends on a video. Cash is noted beforehand, so the gain is this claim's
    // alone.
    Manager().ClaimReward(3, {});
    x.Run(4);
    int gained = CurrencyManager::Instance->Amount() - cash;
    if (x.rewards[1] > multiplierRewards) {
      ++multiplied;
      EXPECT_EQ(x.rewards[1] - multiplierRewards, 1);
      EXPECT_GT(gained, 0);
    } else {
      EXPECT_EQ(gained, 0) << "no video, no multiplied reward";
      // After an offer that paid nothing, the plain claim has to work without a video; otherwise
      // the player would be stuck on this panel.
      Manager().ClaimReward(1, {});
      x.Run(0.5);
      EXPECT_GT(CurrencyManager::Instance->Amount(), cash);
    }
    x.Run(3);
  }
  // The totals also catch a reward that arrives late, after the wait of its own level was over.
  EXPECT_EQ(x.rewards[0], revived);
  EXPECT_EQ(x.rewards[1], multiplied);
  if (!rewardsPossible) {
    EXPECT_EQ(revived + multiplied, 0);
  }
  // Keeps the test from passing on a run in which no offer ever paid. Slow gets no such demand,
  // since its videos may come too late.
  if (GetParam() == services::AdsProfile::Normal) {
    EXPECT_GT(revived, 0);
  }
  EXPECT_FALSE(TarnwickMediation::AdsManager::IsAdShowing);
}

INSTANTIATE_TEST_SUITE_P(EveryProfile, AdChaos,
                         ::testing::Values(services::AdsProfile::Normal, services::AdsProfile::NoFill,
                                           services::AdsProfile::Slow, services::AdsProfile::NeverAnswers,
                                           services::AdsProfile::ThrowsOnShow, services::AdsProfile::FailsToShow),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // dashes of the profile names are dropped.
                           std::string n = services::AdsProfileName(info.param);
                           std::erase(n, '-');
                           return n;
                         });

}  // namespace
