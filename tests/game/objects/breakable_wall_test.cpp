// The breakable wall: the hero crashing into it bursts it once; its pieces fly
// off hardest near the impact, and a piece on the impact point is not flung
// with an unbounded force.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input.h"
#include "engine/runtime.h"
#include "game/level/game_manager.h"
#include "game/level/level_info.h"
#include "game/objects/breakable_wall.h"
#include "tests/support/enemy_arena.h"
#include "tests/support/game_access.h"

namespace {
using engine::Vector3;
using nlohmann::json;

}  // namespace

TEST(BreakableWall, TheBurstForceFallsWithDistanceAndStaysFiniteOnTheImpactPoint) {
  struct Case {
    float distance;
    float expected;  // the force along x for direction (2, 0) and magnitude 25
  } cases[] = {{2, 25}, {1, 50}, {0.5f, 100}, {0, 200}, {0.1f, 200}};
  for (const Case& c : cases) {
    Vector3 f = BreakableWall::BurstForce({c.distance, 0, 0}, Vector3::zero(), {2, 0, 0}, 25);
    EXPECT_TRUE(std::isfinite(f.x)) << c.distance;
    EXPECT_FLOAT_EQ(f.x, c.expected) << c.distance;
    EXPECT_FLOAT_EQ(f.y, 0) << c.distance;
  }
}

TEST(BreakableWall, TheHeroCrashingIntoItBurstsItOnceAndItsPiecesFlyOff) {
  json wall = json::array({{{"template", "Templates/Breakable Wall"}, {"name", "Wall"}, {"position", {-1, 0, 0}}}});
  EnemyArena arena(-4, {{"Far", "Templates/Enemy", 5}}, wall);
  SimSession s(arena.Options());
  s.Step();
  s.Step();
  auto& bw = *Manager().currentLevel->transform().Find("Props/Wall")->gameObject().GetComponent<BreakableWall>();
  std::vector<Vector3> before;
  for (auto& p : bw.parts) before.push_back(p->transform().position());
  ShootRight(s);
  ASSERT_TRUE(RunUntil(s, 2, [&] { return bw.IsBroken(); })) << "the hero flies through it";
  EXPECT_FALSE(bw.m_collider->enabled());
  RunUntil(s, 0.5, [] { return false; });
  int moved = 0;
  for (size_t i = 0; i < bw.parts.size(); ++i) moved += Vector3::Distance(bw.parts[i]->transform().position(), before[i]) > 0.2f;
  EXPECT_EQ(moved, static_cast<int>(bw.parts.size()));
  bw.Break(Vector3::zero(), Vector3::right());  // a second hit does nothing
  EXPECT_TRUE(RunUntil(s, 20, [&] { return !bw.gameObject().activeSelf(); })) << "hidden 5 s of game time after the break";
}
