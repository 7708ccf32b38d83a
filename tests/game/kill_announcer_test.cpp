/*
 * Checks the kill announcer alone and inside a real level, and the fitting of a panel to the safe
 * area. The first test feeds hand-made announcements straight to Announce; the second goes through
 * enemy hits, so the level decides when to announce. Timing is driven by running frames of a fixed
 * length.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/game_object.h"
#include "engine/render/render_system.h"
#include "engine/runtime.h"
#include "engine/ui/rect_transform.h"
#include "game/enemy/enemy.h"
#include "game/level/game_manager.h"
#include "game/level/level_info.h"
#include "game/sim/sim_driver.h"
#include "game/ui/kill_announcer.h"

using Orvel::Utilities::Announcer;
using Orvel::Utilities::KillAnnouncer;

namespace {
// An announcer with three graphics that start hidden. The runtime owns the objects behind the raw
// pointers, so they are valid only as long as this struct lives.
struct Three {
  engine::Runtime rt;
  KillAnnouncer* ka;
  std::vector<engine::GameObject*> gfx;
  Three() {
    auto& go = rt.CreateObject("announcer");
    ka = &go.AddComponent<KillAnnouncer>();
    for (int i = 0; i < 3; ++i) {
      auto& g = rt.CreateObject("gfx " + std::to_string(i));
      g.SetActive(false);
      gfx.push_back(&g);
      ka->allAnnouncers.push_back(Announcer{nullptr, g.ref(), {}});
    }
  }
  // Gives the lowest active index, or -1 when none shows. With two graphics up at once it would
  // report just the first.
  int shown() const {
    for (size_t i = 0; i < gfx.size(); ++i) {
      if (gfx[i]->activeSelf()) return static_cast<int>(i);
    }
    return -1;
  }
};
}  // namespace

TEST(KillAnnouncer, ShowsEachAnnouncementOnceACycleInOrderAndANewKillReplacesTheLast) {
  Three t;
  std::vector<int> order;
  for (int kill = 0; kill < 4; ++kill) {
    t.ka->Announce();
    order.push_back(t.shown());
    t.rt.RunFrames(30, 1.0f / 60);  // 0.5 s: the next kill comes while it shows
  }
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0}));
  // It stays its minimum time in real time, slow motion or not.
  engine::Time::SetTimeScale(0.2f);
  t.rt.RunFrames(80, 1.0f / 60);  // 0.5 + 1.33 s of the 2 s
  EXPECT_EQ(t.shown(), 0);
  // A further 0.25 s brings the real time to 2.08 s. In game time only about 0.8 s have passed, so
  // a scaled timer would still show the graphic.
  t.rt.RunFrames(15, 1.0f / 60);
  EXPECT_EQ(t.shown(), -1);
}

TEST(KillAnnouncer, TheLevelAnnouncesFromTheSecondKillOfANormalLevel) {
  SimOptions o;
  o.setInts = {{"DisplayLevelNumber", 9}, {"TutorialShown", 9}, {"LevelNumber", 2}};  // Level 3: three enemies
  o.untilValue = 1e6;
  SimSession s(o);
  s.Step();
  auto gm = GameManager::Instance;
  ASSERT_TRUE(gm->killAnnouncer);
  gm->StartGameplay();
  // The first kill stays silent. With three enemies, the second kill is not yet the one that ends
  // the level.
  gm->currentLevel->enemies[0]->TakeHit({1, 0, 0});
  EXPECT_EQ(gm->killAnnouncer->activeAnnouncer, nullptr);
  gm->currentLevel->enemies[1]->TakeHit({1, 0, 0});
  ASSERT_NE(gm->killAnnouncer->activeAnnouncer, nullptr);
  EXPECT_TRUE(gm->killAnnouncer->activeAnnouncer->gfx->activeSelf());
  EXPECT_EQ(gm->killAnnouncer->audioSource->playingOneShots(), 1) << "its voice line";
}

TEST(SafeAreaScript, FitsItsRectangleToTheSafeArea) {
  engine::Runtime rt;
  rt.GetSystem<engine::RenderSystem>().SetSafeArea({0, 100, 1080, 2100});
  rt.BeginBuild();
  auto& go = rt.CreateObject("panel");
  auto& rect = go.AddComponent<engine::RectTransform>();
  go.AddComponent<SafeAreaScript>();
  rt.EndBuild();
  // The anchors are fractions of the 2340 pixel screen height: 100 / 2340 = 0.0427 and (100 +
  // 2100) / 2340 = 0.9402. The area spans the full width, so x stays 0 to 1.
  EXPECT_NEAR(rect.anchorMin.y, 0.0427f, 1e-4);
  EXPECT_NEAR(rect.anchorMax.y, 0.9402f, 1e-4);
  EXPECT_FLOAT_EQ(rect.anchorMin.x, 0);
  EXPECT_FLOAT_EQ(rect.anchorMax.x, 1);
}
