#include "game/environment/wall.h"

#include "engine/component_registry.h"

static engine::Registration<Wall> wallReg("Wall", [](auto& f) {
  // "type" names the component in content, so the field goes by "wallType" there.
  f.Field("wallType", &Wall::type);
  f.Field("anchorMin", &Wall::anchorMin);
  f.Field("anchorMax", &Wall::anchorMax);
});
