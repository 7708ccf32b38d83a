#pragma once
// A surface of the level that the web sticks to. anchorMin is the left end of
// a floor or ceiling and the lower end of a side wall; anchorMax the other end.
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/transform.h"
#include "game/data/game_enums.h"
#include "game/environment/ground.h"

class Wall : public engine::Component, public IGround {
 public:
  WallType type = WallType::Floor;
  engine::Ref<engine::Transform> anchorMin;
  engine::Ref<engine::Transform> anchorMax;
};
