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

template <class F>
AnimatedProperties::Setter OnColor(F channel) {
  return [channel](GameObject& g, float v) {
    if (Color* c = ColorOf(g)) channel(*c) = v;
  };
}

const bool registered = [] {
  AnimatedProperties::Register("color.r", OnColor([](Color& c) -> float& { return c.r; }));
  AnimatedProperties::Register("color.g", OnColor([](Color& c) -> float& { return c.g; }));
  AnimatedProperties::Register("color.b", OnColor([](Color& c) -> float& { return c.b; }));
  AnimatedProperties::Register("color.a", OnColor([](Color& c) -> float& { return c.a; }));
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
