#pragma once
// A door that the hero opens by touching its switch: the switch's trigger
// relay calls OnInteractWithSwitch with whatever touched it, and only the hero
// opens the door, once. Closed, its panel stands on the wall layer and stops
// the web; the opening clip moves it out of the way.
#include "engine/anim/animation.h"
#include "engine/component.h"
#include "engine/physics/collider.h"
#include "engine/ref.h"
#include "game/environment/roles.h"

class Door : public engine::Component, public ILevelObject {
 public:
  engine::Ref<engine::Animation> openDoorAnimation;

  bool IsOpened() const { return isOpened_; }
  const char* Kind() const override { return "door"; }
  bool HasActed() const override { return isOpened_; }
  void OnInteractWithSwitch(engine::Collider& other);

 private:
  bool isOpened_ = false;
};
