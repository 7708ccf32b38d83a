// The crate: rammed, it flies at the nearest living enemy through walls and
// bursts; its cash flies to the hero.
#include <gtest/gtest.h>

#include "engine/runtime.h"
#include "game/enemy/enemy.h"
#include "game/level/game_manager.h"
#include "game/level/level_info.h"
#include "game/objects/crate.h"
#include "game/player/player.h"
#include "tests/support/enemy_arena.h"
#include "tests/support/game_access.h"

namespace {
using nlohmann::json;

// The prop must be named "Crate", because CrateIn finds it as "Props/Crate". Only the cash test
// passes a lootDropChance of 1; the others keep the default of 0.
json CrateAt(float x, float lootDropChance = 0) {
  return {{"template", "Templates/Crate"},
          {"name", "Crate"},
          {"position", {x, 0, 0}},
          {"components", json::array({{{"type", "Crate"}, {"lootDropChance", lootDropChance}}})}};
}

// A thin upright wall standing between the crate and the enemies.
json GlassAt(float x) {
  return {{"template", "Templates/Walls/Left Wall"}, {"name", "Glass"}, {"position", {x, 1, 0}}, {"scale", {0.3, 2, 1}}};
}

// The session is not read: the lookup goes through Manager().currentLevel. Each result is
// dereferenced unchecked, so the level must be loaded and hold the crate, which is why the tests
// call this after their first Step.
Crate& CrateIn(SimSession&) {
  return *Manager().currentLevel->transform().Find("Props/Crate")->gameObject().GetComponent<Crate>();
}
}  // namespace

TEST(Crate, ARammedCrateFliesThroughAWallAtTheNearestLivingEnemyAndBursts) {
  // From the crate at -0.5, Near is 2.0 away and Far 3.1, so the nearest is not in doubt. The
  // glass at 0.5 stands between the crate and both of them, and a crate that walls could stop
  // would never reach Near.
  EnemyArena arena(-5, {{"Near", "Templates/Enemy", 1.5f}, {"Far", "Templates/Enemy", 2.6f}},
                   json::array({CrateAt(-0.5f), GlassAt(0.5f)}));
  SimSession s(arena.Options());
  s.Step();
  Crate& crate = CrateIn(s);
  crate.Push(engine::Vector3::left());  // the hero's direction is overruled by the aim
  ASSERT_TRUE(crate.IsPushed());
  EXPECT_EQ(crate.EnemyToHit(), &EnemyAt(0));
  EXPECT_GT(crate.PushDirection().x, 0) << "aims at the enemy, not along the hero's direction";
  ASSERT_TRUE(RunUntil(s, 2, [&] { return crate.IsBroken(); }));
  EXPECT_TRUE(EnemyAt(0).IsDead()) << "the wall did not stop it";
  EXPECT_FALSE(EnemyAt(1).IsDead());
  crate.Push(engine::Vector3::right());  // pushed and broken are final
  crate.Break();
  EXPECT_TRUE(crate.IsBroken());
}

TEST(Crate, ACrateWhoseTargetDiedBurstsAtTheNextWall) {
  // The target is 2.8 away from the crate at -0.5 and has to be within reach, while the next test
  // needs an enemy 5.5 away to be out of it. A change to the crate's reach must stay between the
  // two.
  EnemyArena arena(-5, {{"Target", "Templates/Enemy", 2.3f}}, json::array({CrateAt(-0.5f), GlassAt(0.8f)}));
  SimSession s(arena.Options());
  s.Step();
  Crate& crate = CrateIn(s);
  crate.Push(engine::Vector3::right());
  ASSERT_EQ(crate.EnemyToHit(), &EnemyAt(0));
  // The kill has to follow Push, which picks the target: the crate is then already in flight at a
  // chosen enemy when it loses its leave to pass through walls.
  EnemyAt(0).TakeHit(engine::Vector3::right());  // dies before the crate gets there
  ASSERT_TRUE(RunUntil(s, 2, [&] { return crate.IsBroken(); }));
  EXPECT_LT(crate.transform().position().x, 0.8f) << "it stopped at the wall, not at the body";
}

TEST(Crate, ACrateWithNoEnemyInReachFliesAlongThePushAndBurstsOnTheFirstWall) {
  EnemyArena arena(-5, {{"Away", "Templates/Enemy", 5}}, json::array({CrateAt(-0.5f), GlassAt(1.5f)}));
  SimSession s(arena.Options());
  s.Step();
  Crate& crate = CrateIn(s);
  crate.Push(engine::Vector3::right());
  EXPECT_EQ(crate.EnemyToHit(), nullptr);
  ASSERT_TRUE(RunUntil(s, 2, [&] { return crate.IsBroken(); }));
  EXPECT_LT(crate.transform().position().x, 1.5f);
  EXPECT_FALSE(EnemyAt(0).IsDead());
}

TEST(Crate, ABrokenCratesCashIsPickedByTheHero) {
  EnemyArena arena(-3, {{"Away", "Templates/Enemy", 5}}, json::array({CrateAt(-1.5f, 1)}));
  SimSession s(arena.Options());
  s.Step();
  Crate& crate = CrateIn(s);
  ASSERT_EQ(Manager().cashPicked, 0);
  // Broken directly, with no push or flight, so the cash comes from the burst alone. The count was
  // 0 just before, so anything above 0 within the time limit is this crate's.
  crate.Break();
  EXPECT_TRUE(RunUntil(s, 6, [] { return Manager().cashPicked > 0; })) << "the bundles home in on the hero";
}
