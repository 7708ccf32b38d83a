// The door: closed, it stops the web; the hero touching its switch opens it
// (once, and only the hero), and then he gets through to the enemy behind it.
#include <gtest/gtest.h>

#include "engine/runtime.h"
#include "game/enemy/enemy.h"
#include "game/level/game_manager.h"
#include "game/level/level_info.h"
#include "game/objects/door.h"
#include "game/player/player.h"
#include "tests/support/enemy_arena.h"
#include "tests/support/game_access.h"

namespace {
using nlohmann::json;
}  // namespace

TEST(Door, ItsSwitchOpensItForTheHeroWhoThenGetsThrough) {
  json door = {{"template", "Templates/Door"}, {"name", "Door"}, {"position", {0, 0, 0}}};
  // The switch near the left wall, wired to the door by the level.
  json doorSwitch = {{"template", "Templates/Door Switch"},
                     {"name", "Switch"},
                     {"position", {-5.3, 0, 0}},
                     {"components", json::array({{{"type", "EventTrigger3D"},
                                                  {"OnEnter", json::array({{{"target", "Props/Door"},
                                                                            {"component", "Door"},
                                                                            {"method", "OnInteractWithSwitch"}}})}}})}};
  EnemyArena arena(-2, {{"Behind", "Templates/Enemy", 3, 0, true}}, json::array({door, doorSwitch}));
  SimSession s(arena.Options());
  s.Step();
  Door& d = *Manager().currentLevel->transform().Find("Props/Door")->gameObject().GetComponent<Door>();
  auto hero = Manager().player;

  ShootRight(s);  // the closed door stops the web: nothing is fired
  RunUntil(s, 0.5, [] { return false; });
  EXPECT_EQ(hero->State(), PlayerState::Idle);
  EXPECT_LT(hero->transform().position().x, -1.5f);

  d.OnInteractWithSwitch(*EnemyAt(0).gameObject().GetComponent<engine::Collider>());
  EXPECT_FALSE(d.IsOpened()) << "only the hero opens it";

  Shoot(s, -200, 0);  // the hero flies left through the switch's zone
  ASSERT_TRUE(RunUntil(s, 2, [&] { return d.IsOpened(); }));
  RunUntil(s, 1.5, [&] { return hero->State() == PlayerState::Idle; });
  RunUntil(s, 1, [] { return false; });  // the shutter rolls up
  d.OnInteractWithSwitch(*hero->_collider);  // a second touch does nothing
  EXPECT_TRUE(d.IsOpened());

  Shoot(s, 200, -30);  // from the wall, a little down at the enemy
  EXPECT_TRUE(RunUntil(s, 3, [] { return EnemyAt(0).IsDead(); })) << "through the open door to the enemy";
}
