// The background vehicles: a train and cars wait behind the level in the
// menu, looping their sound, and leave when play starts; the sound finishes
// the pass under way and falls silent.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/runtime.h"
#include "game/level/game_manager.h"
#include "game/level/level_info.h"
#include "game/objects/vehicles.h"
#include "game/ui/ui_manager.h"
#include "tests/support/enemy_arena.h"
#include "tests/support/game_access.h"

namespace {
using nlohmann::json;
}  // namespace

TEST(Vehicles, TheTrainAndTheCarsLeaveWhenPlayStarts) {
  json props = json::array({{{"template", "Templates/Train"}, {"name", "Train"}, {"position", {0, 3, 5}}},
                            {{"template", "Templates/Cars"}, {"name", "Cars"}, {"position", {0, 0, 5}}}});
  // The last argument wires the level's train and cars fields to the props by path, so these paths
  // must match the names given above.
  EnemyArena arena(-4, {{"Far", "Templates/Enemy", 5}}, props, {{"train", "Props/Train"}, {"cars", "Props/Cars"}});
  SimOptions o = arena.Options();
  // Without this the session would not stay in the menu, where the vehicles are expected to idle.
  o.start = false;
  SimSession s(o);
  // The condition is never true, so RunUntil runs out its full time; it serves here as a plain
  // wait.
  RunUntil(s, 1, [] { return false; });
  LevelInfo& level = *Manager().currentLevel;
  ASSERT_TRUE(level.train && level.cars);
  std::vector<Vehicle*> vehicles{level.train.get(), level.cars.get()};
  for (Vehicle* v : vehicles) {
    EXPECT_TRUE(v->animator->IsInState("Idle")) << v->name();
    EXPECT_TRUE(v->sfx->isPlaying()) << v->name() << " loops while the menu shows";
    EXPECT_FALSE(v->HasLeft());
  }

  // Play is started through the button's own handler, and a single step afterwards must be enough
  // for both vehicles to enter Leave.
  UIManager::Instance->OnClickPlayBtn();
  s.Step();
  for (Vehicle* v : vehicles) {
    EXPECT_TRUE(v->HasLeft()) << v->name();
    EXPECT_TRUE(v->animator->IsInState("Leave")) << v->name();
    EXPECT_FALSE(v->sfx->loop);
    EXPECT_TRUE(v->sfx->isPlaying()) << v->name() << "'s sound finishes its pass";
  }
  // A pass may have only just begun when looping stops, so the wait covers the longer of the two
  // clips in full, plus half a second to spare.
  float passes = std::max(level.train->sfx->clip->length, level.cars->sfx->clip->length);
  RunUntil(s, passes + 0.5f, [] { return false; });
  for (Vehicle* v : vehicles) {
    EXPECT_FALSE(v->sfx->isPlaying()) << v->name() << " is silent";
    EXPECT_FALSE(v->transform().Find("Body")->gameObject().activeSelf()) << v->name() << " has driven off";
  }
}
