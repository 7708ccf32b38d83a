#pragma once
// WallLook: paints a wall, floor, ceiling or ledge in its level's look: a
// body with a lit top edge and a shadowed underside, an outline, and the
// environment's texture (mossy stone, brick, riveted steel, smooth panels).
// size is in the object's local units, like a ShapeRenderer rectangle.
#include <optional>

#include "engine/render/drawable.h"
#include "game/art/level_look.h"

class WallLook : public engine::Drawable {
 public:
  engine::Vector2 size{1, 1};

  void Draw(engine::Renderer& r) override;

 private:
  std::optional<LevelLook> look_;
};
