#pragma once
// SpriteRenderer: a sprite at its object's transform, size units wide and
// high (before the object's scale), tinted by color.
#include "engine/render/drawable.h"
#include "engine/render/sprite.h"

namespace engine {

class SpriteRenderer : public Drawable {
 public:
  SpritePtr sprite;
  Color color = Color::white();
  Vector2 size{1, 1};

  void Draw(Renderer& r) override;
};

}  // namespace engine
