/*
 * Registers a sprite component's fields by name and draws it as one DrawSprite call, with
 * position, turn and size taken from its transform.
 */
#include "engine/render/sprite_renderer.h"

#include <cmath>

#include "engine/component_registry.h"
#include "engine/transform.h"

namespace engine {

static Registration<SpriteRenderer> spriteRendererReg("SpriteRenderer", [](auto& f) {
  f.Field("sprite", &SpriteRenderer::sprite);
  f.Field("color", &SpriteRenderer::color);
  f.Field("size", &SpriteRenderer::size);
  DrawOrderFields(f);
});

void SpriteRenderer::Draw(Renderer& r) {
  const Transform& t = transform();
  Vector3 s = t.lossyScale();
  // Absolute scales keep the size positive, so a negative scale does not mirror the sprite.
  r.DrawSprite(sprite, t.position().xy(), {size.x * std::fabs(s.x), size.y * std::fabs(s.y)}, t.rotation().angleZ(), color);
}

}  // namespace engine
