/*
 * Steps a simulated game to check the tutorial card: its wait for the button, the hand gliding
 * from hero to target, and the looping video. Both tests run one frame first, then reach the card
 * through the game manager. The hand is checked at chosen moments of its cycle, the video by
 * counting how often its frame index falls back.
 */
#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/game_data.h"
#include "game/enemy/enemy.h"
#include "game/level/game_manager.h"
#include "game/level/level_info.h"
#include "game/sim/sim_driver.h"
#include "game/ui/tutorial.h"
#include "game/ui/ui_manager.h"
#include "tests/support/game_access.h"

namespace {
// The end value lies far beyond what these tests step through, so the session does not finish
// under them.
SimOptions FirstTutorial() {
  SimOptions o;
  o.untilValue = 1e6;
  return o;
}
}  // namespace

TEST(TutorialOverlay, PlayWaitsForContinueThenTheHandGlidesFromHeroToTarget) {
  SimSession s(FirstTutorial());
  s.Step();
  auto gm = GameManager::Instance;
  ASSERT_TRUE(gm->isTutorial);
  UIManager::Instance->OnClickPlayBtn();
  Tutorial& t = *gm->tutorial;
  EXPECT_TRUE(t.gameObject().activeInHierarchy());
  EXPECT_EQ(t.hintText->text, t.tutorials[0].hint);
  RunSeconds(s, 1.0);
  EXPECT_EQ(GameData::GameplayState, GameplayState::menu) << "the hero waits for the card's button";

  t.OnClickContinueBtn();
  EXPECT_EQ(GameData::GameplayState, GameplayState::play);
  auto hand = t.handTutorial->gameObject().GetComponent<engine::RectTransform>();
  EXPECT_NEAR((hand->anchoredPosition - t.PlayerScreenPosition()).magnitude(), 0, 1);
  RunSeconds(s, 2.0);
  EXPECT_NEAR((hand->anchoredPosition - t.TargetScreenPosition()).magnitude(), 0, 15) << "glided to the target in 2 s";
  // 2.3 s into the cycle the hand is fading; 0.25 s later it has restarted and already moved a
  // little, hence the wider tolerance of 40.
  RunSeconds(s, 0.3);
  EXPECT_LT(t.handImage->color.a, 0.9f) << "then fades";
  RunSeconds(s, 0.25);
  EXPECT_NEAR((hand->anchoredPosition - t.PlayerScreenPosition()).magnitude(), 0, 40) << "and starts again";
  EXPECT_GT(t.handImage->color.a, 0.9f);

  gm->currentLevel->enemies[0]->TakeHit({1, 0, 0});
  EXPECT_FALSE(t.gameObject().activeInHierarchy()) << "the first death hides it at once";
}

TEST(TutorialOverlay, TheVideoLoopsInGameTime) {
  for (float scale : {1.0f, 0.5f}) {
    SimOptions o = FirstTutorial();
    o.fps = 40;  // two engine frames per video frame at 20 fps
    SimSession s(o);
    s.Step();
    Tutorial& t = *GameManager::Instance->tutorial;
    // Thirty copies of one picture suffice, as only the index is looked at.
    t.tutorials[0].frames.resize(30, t.tutorials[0].frames[0]);
    t.fps = 20;
    GameManager::Instance->ShowTutorial();
    engine::Time::SetTimeScale(scale);
    int wraps = 0, last = 0;
    // At full speed 3.1 s holds two loops of 1.5 s; at half speed it is 1.55 s of game time, just
    // past one.
    for (int i = 0; i < 124; ++i) {  // 3.1 s of real time
      s.Step();
      if (t.index < last) ++wraps;
      last = t.index;
    }
    EXPECT_EQ(wraps, scale == 1.0f ? 2 : 1) << "30 frames at 20 a second loop every 1.5 s of game time";
  }
}
