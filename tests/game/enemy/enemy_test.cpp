// Enemies in a small arena level, run by the headless session frame by frame:
// zones, the real-time countdown, strikes, falls and death.
#include <gtest/gtest.h>

#include "engine/physics/physics.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "game/data/game_data.h"
#include "game/enemy/enemy.h"
#include "game/enemy/enemy_patrol.h"
#include "game/level/game_manager.h"
#include "game/level/level_info.h"
#include "game/player/player.h"
#include "game/player/web_shooter.h"
#include "tests/support/enemy_arena.h"
#include "tests/support/game_access.h"

namespace {

// Steps until the enemy strikes (its countdown restarts); returns the real time, or -1.
double NextStrike(SimSession& s, Enemy& e, double limit) {
  double until = s.runtime().time().unscaledTime + limit;
  float before = e.attackCoolDown;
  while (s.runtime().time().unscaledTime < until) {
    s.Step();
    if (e.IsAttacking() && e.attackCoolDown > before + 0.5f) return s.runtime().time().unscaledTime;
    before = e.attackCoolDown;
  }
  return -1;
}

// Steps until the predicate holds; false after `limit` real seconds.
}  // namespace

TEST(Enemy, FirstStrikeComesAttackDelayRealSecondsAfterEntryWhateverTheTimeScale) {
  EnemyArena arena(-1.5f, {{"Swordsman", "Templates/Enemies/Sword", 0.5f}});
  for (float scale : {1.0f, 0.2f}) {
    SimSession s(arena.Options());
    s.Step();
    s.Step();  // play starts
    Enemy& e = EnemyAt(0);
    ASSERT_TRUE(RunUntil(s, 1, [&] { return e.IsAttacking(); })) << "the hero stands in the attack zone";
    double entered = Now(s);
    if (scale != 1) Manager().AnimateSlowmo(100);  // slow motion for the whole wait
    double strike = NextStrike(s, e, 10);
    EXPECT_NEAR(strike - entered, e.attackDelay, 0.05) << "time scale " << scale;
  }
}

TEST(Enemy, CountdownWaitsOutsidePlayAndRestartsOnReentry) {
  EnemyArena arena(-1.5f, {{"Swordsman", "Templates/Enemies/Sword", 0.5f}});
  SimSession s(arena.Options());
  s.Step();
  s.Step();
  Enemy& e = EnemyAt(0);
  ASSERT_TRUE(RunUntil(s, 1, [&] { return e.IsAttacking(); }));
  double entered = Now(s);
  // A second of menu in the middle of the wait delays the strike by that second.
  RunUntil(s, 1, [] { return false; });
  GameData::GameplayState = GameplayState::menu;
  RunUntil(s, 1, [] { return false; });
  GameData::GameplayState = GameplayState::play;
  double strike = NextStrike(s, e, 10);
  EXPECT_NEAR(strike - entered, e.attackDelay + 1, 0.05);

  // Out of both zones and back: the countdown starts again from attackDelay.
  ASSERT_TRUE(RunUntil(s, 3, [] { return Hero().State() == PlayerState::Idle; }));
  Hero().transform().SetPosition({-5.5f, 0, 0});
  ASSERT_TRUE(RunUntil(s, 1, [&] { return !e.IsAttacking(); })) << "leaving the zone ends the attack";
  RunUntil(s, 2, [] { return false; });
  Hero().transform().SetPosition({-1.2f, 0, 0});
  ASSERT_TRUE(RunUntil(s, 1, [&] { return e.IsAttacking(); }));
  entered = Now(s);
  strike = NextStrike(s, e, 10);
  EXPECT_NEAR(strike - entered, e.attackDelay, 0.05);
}

TEST(Enemy, SwordHitsOncePerStrikeAndSixStrikesKillTheHeroAndFailTheLevel) {
  EnemyArena arena(-1.2f, {{"Swordsman", "Templates/Enemies/Sword", 0.5f}});
  SimSession s(arena.Options());
  s.Step();
  s.Step();
  Enemy& e = EnemyAt(0);
  int strikes = 0;
  for (int hit = 1; hit <= 6; ++hit) {
    ASSERT_GT(NextStrike(s, e, 8), 0) << "strike " << hit;
    ++strikes;
    ASSERT_TRUE(RunUntil(s, 1, [&] { return Hero().playerHealth < 7 - hit; })) << "strike " << hit << " hit";
    RunUntil(s, 0.6, [] { return false; });  // the rest of the swing
    EXPECT_EQ(Hero().playerHealth, 6 - hit) << "one hit point per strike";
    if (hit == 6) break;
    // Back where the sword reaches, standing on the floor (a hero on a side
    // wall would be pushed into the enemy, which kills it).
    ASSERT_TRUE(RunUntil(s, 4, [] { return Hero().State() == PlayerState::Idle; }));
    Hero().transform().SetPosition({-1.2f, 0, 0});
    Hero().webShooter->SetFloorWall();
  }
  EXPECT_EQ(strikes, 6);
  EXPECT_TRUE(Hero().IsDead());
  EXPECT_EQ(Manager().outcome(), GameManager::Outcome::Lost);
}

TEST(Enemy, ASecondHitDoesNothingAndTheBodyIsRemovedAfterItsShrink) {
  EnemyArena arena(-5, {{"A", "Templates/Enemy", 2}, {"B", "Templates/Enemy", 4}});
  SimSession s(arena.Options());
  s.Step();
  s.Step();
  Enemy& e = EnemyAt(0);
  engine::Ref<engine::GameObject> body = e.gameObject().ref();
  e.TakeHit({1, 0, 0});
  e.TakeHit({1, 0, 0});
  EXPECT_TRUE(e.IsDead());
  EXPECT_EQ(Manager().enemyDeathToll, 1) << "one death, one report";
  for (auto& part : e.parts) {
    EXPECT_TRUE(part->enabled() && !part->isKinematic) << "the limbs go limp";
  }
  RunUntil(s, 2.0, [] { return false; });  // slow motion after the kill stretches game time
  engine::Ref<engine::Transform> figure = e.rootbone;
  ASSERT_TRUE(RunUntil(s, 6, [&] { return !body; })) << "removed after 2.35 s of game time";
  EXPECT_FALSE(figure);
}

TEST(Enemy, LimbsAreNotSimulatedWhileTheEnemyLives) {
  EnemyArena arena(-5, {{"A", "Templates/Enemies/Sword", 2}});
  SimSession s(arena.Options());
  s.Step();
  Enemy& e = EnemyAt(0);
  ASSERT_EQ(e.parts.size(), 11u);
  for (auto& part : e.parts) EXPECT_FALSE(part->enabled());
  // The web still finds the enemy's own body.
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::SphereCast({-5, 1.1f, 0}, 0.2f, {1, 0, 0}, hit, 20, 1 << 9));
  EXPECT_EQ(hit.transform.get(), &e.transform());
}

TEST(Enemy, APatrolThatLandsFromAFallStaysIdleUntilTheHeroLeavesAZone) {
  nlohmann::json patrol = {{"components", {{{"type", "Enemy"}, {"patrolHandler", "Enemies/Walker"}},
                                           {{"type", "EnemyPatrol"}, {"enemy", "Enemies/Walker"}, {"p1", "Props/Points/P1"},
                                            {"p2", "Props/Points/P2"}, {"walkSpeed", 1.5}, {"turnSpeed", 8},
                                            {"idleTime", 0.5}}}}};
  nlohmann::json points = {{{"name", "Points"}, {"children", {{{"name", "P1"}, {"position", {-1, 3, 0}}},
                                                              {{"name", "P2"}, {"position", {3, 3, 0}}}}}}};
  // A ledge the patrol walks on, over the floor.
  points.push_back({{"template", "Templates/Walls/Floor"}, {"name", "Ledge"}, {"position", {1, 2.7, 0}},
                    {"scale", {5, 0.6, 1}}});
  EnemyArena arena(-5.5f, {{"Walker", "Templates/Enemies/Sword", 1, 3, true, patrol}}, points);
  SimSession s(arena.Options());
  s.Step();
  s.Step();
  Enemy& e = EnemyAt(0);
  ASSERT_TRUE(RunUntil(s, 3, [&] { return e.patrolHandler->State == EnemyPatrolState::Walking; }));
  EXPECT_EQ(e.State(), EnemyState::Patrol);
  // The ledge goes: the enemy falls to the floor and stays put there.
  engine::Transform* ledge = Manager().currentLevel->transform().Find("Props/Ledge");
  ASSERT_NE(ledge, nullptr);
  ledge->gameObject().SetActive(false);
  ASSERT_TRUE(RunUntil(s, 2, [&] { return e.IsFalling(); }));
  ASSERT_TRUE(RunUntil(s, 3, [&] { return e.State() == EnemyState::Idle; })) << "landed";
  RunUntil(s, 2, [] { return false; });
  EXPECT_EQ(e.State(), EnemyState::Idle);
  EXPECT_EQ(e.patrolHandler->State, EnemyPatrolState::Nothing);
  // The hero comes near and goes: the enemy patrols again.
  Hero().transform().SetPosition({e.transform().position().x - 1.0f, 0, 0});
  ASSERT_TRUE(RunUntil(s, 1, [&] { return e.IsAttacking(); }));
  Hero().transform().SetPosition({-5.5f, 0, 0});
  ASSERT_TRUE(RunUntil(s, 1, [&] { return e.State() == EnemyState::Patrol; }));
}
