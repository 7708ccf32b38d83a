#include "engine/ui/text.h"

#include "engine/component_registry.h"

namespace engine {

static Registration<Text> reg("Text", [](auto& f) {
  f.Field("text", &Text::text);
  f.Field("font", &Text::font);
  f.Field("fontSize", &Text::fontSize);
  f.Field("alignment", &Text::alignment);
  f.template Field<Color>("color", &Text::color);
  f.template Field<bool>("raycastTarget", &Text::raycastTarget);
});

void Text::DrawGraphic(Renderer& r, Rect rect, Color tint) { r.DrawText(text, font, fontSize, color * tint, rect, alignment); }

}  // namespace engine
