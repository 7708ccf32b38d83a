/*
 * Opens the door at the first touch by a collider tagged as the player; isOpened_ latches, so
 * later touches return before the clip could start again.
 */
#include "game/objects/door.h"

#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/trace.h"
#include "game/data/game_data.h"

void Door::OnInteractWithSwitch(engine::Collider& other) {
  if (isOpened_ || other.gameObject().tag != GameData::PLAYER_TAG) return;
  // Set whether or not a clip is assigned, so HasActed reports a door without an animation as
  // opened too.
  isOpened_ = true;
  if (openDoorAnimation) openDoorAnimation->Play();
  if (engine::Trace::On()) {
    engine::Vector3 at = transform().position();
    engine::Trace::Emit("door_opened", {{"name", name()}, {"x", at.x}, {"y", at.y}});
  }
}

static engine::Registration<Door> doorReg("Door", [](auto& f) {
  f.Field("openDoorAnimation", &Door::openDoorAnimation);
  f.Method("OnInteractWithSwitch", &Door::OnInteractWithSwitch);
});
