// Kill words that come up together: each where its kill was, none over
// another, all on screen below the HUD band.
#include <gtest/gtest.h>

#include <vector>

#include "engine/fx/floating_text.h"
#include "engine/fx/particle_system.h"
#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "game/feedback/kill_word_layout.h"
#include "game/level/game_manager.h"
#include "game/sim/sim_driver.h"

using engine::Rect;
using engine::Vector2;

namespace {
bool Overlap(const Rect& a, const Rect& b) { return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax(); }
bool Within(const Rect& in, const Rect& r) {
  return r.x >= in.x - 1e-4f && r.xMax() <= in.xMax() + 1e-4f && r.y >= in.y - 1e-4f && r.yMax() <= in.yMax() + 1e-4f;
}
Rect Box(Vector2 c, Vector2 size) { return {c.x - size.x / 2, c.y - size.y / 2, size.x, size.y}; }
}  // namespace

TEST(KillWords, ANewWordTakesTheNearestFreeSpotOnScreen) {
  const Rect screen{-5, -10, 10, 20};
  const Vector2 size{3, 1};
  struct Case {
    const char* what;
    Vector2 wanted;
    std::vector<Rect> taken;
    Vector2 expected;
  } cases[] = {
      {"nothing up: where it was wanted", {1, 2}, {}, {1, 2}},
      {"past the right edge: moved in", {4.5f, 2}, {}, {3.5f, 2}},
      {"below the bottom: moved up", {0, -10}, {}, {0, -9.5f}},
      {"a word there: one step up", {0, 0}, {Box({0, 0}, size)}, {0, 1.2f}},
      {"words there and above: one step down", {0, 0}, {Box({0, 0}, size), Box({0, 1.2f}, size)}, {0, -1.2f}},
      {"a word beside, clear by more than the gap: stays", {0, 0}, {Box({3.5f, 0}, size)}, {0, 0}},
      {"at the top with a word there: below it", {0, 9.5f}, {Box({0, 9.5f}, size)}, {0, 8.3f}},
      {"a finished word (empty) takes no room", {0, 0}, {Rect{}}, {0, 0}},
  };
  for (const Case& c : cases) {
    Vector2 at = PlaceKillWord(c.wanted, size, c.taken, screen, 0.2f);
    EXPECT_NEAR(at.x, c.expected.x, 1e-4f) << c.what;
    EXPECT_NEAR(at.y, c.expected.y, 1e-4f) << c.what;
  }
  // A screen full of words: the nearest on-screen spot, over one of them (nothing better is left).
  std::vector<Rect> full;
  for (float y = -9.5f; y < 10; y += 1) full.push_back(Box({0, y}, {10, 1}));
  Vector2 at = PlaceKillWord({7, 0}, size, full, screen, 0.2f);
  EXPECT_NEAR(at.x, 3.5f, 1e-4f);
  EXPECT_NEAR(at.y, 0, 1e-4f);
}

TEST(KillWords, WordsOfKillsTogetherNeverOverlapAndStayOnScreen) {
  SimOptions o;
  o.setInts = {{"DisplayLevelNumber", 3}, {"TutorialShown", 3}, {"LevelNumber", 2}};
  o.untilValue = 100000;
  SimSession s(o);
  s.Step();
  GameManager& gm = *GameManager::Instance;
  gm.StartGameplay();
  s.Step();
  auto cam = engine::Camera::main();
  Vector2 c = cam->transform().position().xy();
  // Three kills in the same frame at one spot near the screen's right edge.
  for (int i = 0; i < 3; ++i) gm.OnEnemyDeath({c.x + 5.5f, c.y, 0});
  s.Step();
  std::vector<Rect> boxes;
  // The word and its copies, side by side in the scene.
  for (engine::Transform* t : gm.particleText->transform().parent()->children()) {
    if (auto word = t->gameObject().GetComponent<engine::FloatingText>()) boxes.push_back(word->Bounds());
  }
  ASSERT_EQ(boxes.size(), 3u);
  engine::Vector3 lo = cam->ScreenToWorldPoint({0, 0, 0}), hi = cam->ScreenToWorldPoint({1080, 2340, 0});
  Rect view{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  for (size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_GT(boxes[i].width, 0);
    EXPECT_TRUE(Within(view, boxes[i])) << "word " << i;
    for (size_t j = 0; j < i; ++j) EXPECT_FALSE(Overlap(boxes[i], boxes[j])) << i << " over " << j;
  }
}
