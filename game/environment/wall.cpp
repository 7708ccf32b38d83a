#include "game/environment/wall.h"

#include "engine/component_registry.h"

static engine::Registration<Wall> reg("Wall", [](auto& f) {
  f.Field("type", &Wall::type);
  f.Field("anchorMin", &Wall::anchorMin);
  f.Field("anchorMax", &Wall::anchorMax);
});
