// The weight on its rope: the hero touching the rope drops it; falling, it
// kills every enemy it passes and bursts what stands in its way, and it comes
// to rest on the floor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/runtime.h"
#include "engine/trace.h"
#include "game/enemy/enemy.h"
#include "game/enemy/weapons/enemy_barrel.h"
#include "game/level/game_manager.h"
#include "game/level/level_info.h"
#include "game/objects/breakable_wall.h"
#include "game/objects/weight.h"
#include "game/player/player.h"
#include "tests/support/enemy_arena.h"
#include "tests/support/game_access.h"

namespace {
using engine::Vector3;
using nlohmann::json;
engine::Transform& Prop(const char* path) { return *Manager().currentLevel->transform().Find(std::string("Props/") + path); }

// A weight whose rope hangs from the ceiling's underside (y 12) above x; wide scales it sideways.
json WeightAt(const char* name, float x, float wide = 1) {
  return {{"template", "Templates/Weight"}, {"name", name}, {"position", {x, 12, 0}}, {"scale", {wide, 1, 1}}};
}

int Count(const std::vector<std::string>& lines, const std::string& event) {
  int n = 0;
  for (const auto& l : lines) n += l.find("\"" + event + "\"") != std::string::npos;
  return n;
}
}  // namespace

TEST(Weight, TouchingTheRopeDropsItThroughAGroupOfEnemiesOntoTheFloor) {
  json barrel = {{"template", "Templates/Barrel"}, {"name", "Barrel"}, {"position", {-3, 2, 0}}};
  json wall = {{"template", "Templates/Breakable Wall"}, {"name", "Wall"}, {"position", {-3, 0, 0}}};
  EnemyArena arena(-5.5f, {{"Under 1", "Templates/Enemy", 0.2f}, {"Under 2", "Templates/Enemy", 1.4f},
                       {"Aside", "Templates/Enemy", 3.5f}},
                   json::array({WeightAt("Crusher", 0.8f, 2.5f), WeightAt("Smasher", -3), barrel, wall}));
  std::vector<std::string> lines;  // outlives the session, which may trace as it ends
  SimSession s(arena.Options());
  engine::Trace::SetSink([&](const std::string& line) { lines.push_back(line); });
  RunUntil(s, 0.5, [] { return false; });  // the barrel settles on the wall
  Weight& crusher = *Prop("Crusher/Weight").gameObject().GetComponent<Weight>();
  Weight& smasher = *Prop("Smasher/Weight").gameObject().GetComponent<Weight>();
  auto hero = Manager().player;

  // Only the hero drops a weight: an enemy's body in the rope's zone does nothing.
  crusher.OnTrapTriggered(*EnemyAt(2).gameObject().GetComponent<engine::Collider>());
  EXPECT_FALSE(crusher.IsDropped());

  // The hero put into the rope's zone: the relay in the template drops the weight.
  hero->transform().SetPosition(Prop("Crusher/Rope/Trigger Zone").position() - Vector3(0, 0.9f, 0));
  ASSERT_TRUE(RunUntil(s, 0.5, [&] { return crusher.IsDropped(); })) << "the rope's trigger zone calls the weight";
  EXPECT_FALSE(Prop("Crusher/Rope/Trigger Zone").gameObject().activeSelf()) << "the torn rope triggers nothing more";
  ASSERT_TRUE(RunUntil(s, 4, [&] { return crusher.IsLanded(); }));
  EXPECT_TRUE(EnemyAt(0).IsDead());
  EXPECT_TRUE(EnemyAt(1).IsDead());
  EXPECT_FALSE(EnemyAt(2).IsDead()) << "only those it passes";
  float restY = crusher.transform().position().y;
  EXPECT_NEAR(restY, 0.5f, 0.05f) << "it rests on the floor";
  EXPECT_FALSE(crusher._collider->enabled());
  RunUntil(s, 0.5, [] { return false; });
  EXPECT_FLOAT_EQ(crusher.transform().position().y, restY) << "and stays there";
  EXPECT_TRUE(Prop("Crusher").gameObject().GetComponent<engine::Animator>()->IsInState("Recoil")) << "the rope springs back";

  // On its way down the other weight bursts the barrel and the breakable wall under it.
  smasher.OnTrapTriggered(*hero->_collider);
  ASSERT_TRUE(RunUntil(s, 4, [&] { return smasher.IsLanded(); }));
  EXPECT_TRUE(Prop("Barrel").gameObject().GetComponent<EnemyBarrel>()->IsBroken());
  EXPECT_TRUE(Prop("Wall").gameObject().GetComponent<BreakableWall>()->IsBroken());
  EXPECT_NEAR(smasher.transform().position().y, 0.5f, 0.05f) << "a breakable wall does not stop it, the floor does";

  EXPECT_EQ(Count(lines, "weight_dropped"), 2);
  EXPECT_EQ(Count(lines, "weight_landed"), 2);
  engine::Trace::SetSink(nullptr);
}
