/*
 * Puts away a level's pre-play decorations once play starts, and binds the component's fields to
 * their names in the engine's registry.
 */
#include "game/level/level_info.h"

#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "game/enemy/enemy.h"
#include "game/objects/vehicles.h"

// The three references are optional: a level with no effect, train or cars skips that step.
void LevelInfo::OnLevelStart() {
  if (pfx) pfx->SetActive(false);
  if (train) train->EndTrain();
  if (cars) cars->EndCars();
}

// The strings are the names the fields are known by, so renaming a member must leave its string
// alone.
static engine::Registration<LevelInfo> levelInfoReg("LevelInfo", [](auto& f) {
  f.Field("environmentType", &LevelInfo::environmentType);
  f.Field("bg", &LevelInfo::bg);
  f.Field("pfx", &LevelInfo::pfx);
  f.Field("train", &LevelInfo::train);
  f.Field("cars", &LevelInfo::cars);
  f.Field("playerSpawnPoint", &LevelInfo::playerSpawnPoint);
  f.Field("anchorBottomCamera", &LevelInfo::anchorBottomCamera);
  f.Field("anchorMinCamera", &LevelInfo::anchorMinCamera);
  f.Field("anchorTopCamera", &LevelInfo::anchorTopCamera);
  f.Field("enemies", &LevelInfo::enemies);
});
