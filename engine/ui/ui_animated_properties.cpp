// What clips of the simple animation player can key on screen elements and
// shapes: colour channels, an image's fill and a rect's anchored position.
#include "engine/anim/animation_clip.h"

#include "engine/field_codec.h"
#include "engine/game_object.h"
#include "engine/render/shape_renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
// The colour a clip keys: a screen element's, else a shape's.
Color* ColorOf(GameObject& g) {
  if (auto graphic = g.GetComponent<Graphic>()) return &graphic->color;
  if (auto shape = g.GetComponent<ShapeRenderer>()) return &shape->color;
  return nullptr;
}

template <float Color::*Channel>
void SetColor(GameObject& g, float v) {
  if (Color* c = ColorOf(g)) c->*Channel = v;
}

const bool registered = [] {
  AnimatedProperties::Register("color.r", SetColor<&Color::r>);
  AnimatedProperties::Register("color.g", SetColor<&Color::g>);
  AnimatedProperties::Register("color.b", SetColor<&Color::b>);
  AnimatedProperties::Register("color.a", SetColor<&Color::a>);
  AnimatedProperties::Register("fill", [](GameObject& g, float v) {
    if (auto image = g.GetComponent<Image>()) image->fillAmount = v;
  });
  AnimatedProperties::Register("anchoredPosition.x", [](GameObject& g, float v) {
    if (auto rect = g.GetComponent<RectTransform>()) rect->anchoredPosition.x = v;
  });
  AnimatedProperties::Register("anchoredPosition.y", [](GameObject& g, float v) {
    if (auto rect = g.GetComponent<RectTransform>()) rect->anchoredPosition.y = v;
  });
  return true;
}();
}  // namespace

}  // namespace engine
