/*
 * Draws a label in its rectangle, first measuring it at the full fontSize when bestFit may have to
 * shrink it.
 */
#include "engine/ui/text.h"

#include "engine/component_registry.h"

namespace engine {

static Registration<Text> textReg("Text", [](auto& f) {
  f.Field("text", &Text::text);
  f.Field("font", &Text::font);
  f.Field("fontSize", &Text::fontSize);
  f.Field("alignment", &Text::alignment);
  f.template Field<bool>("bestFit", &Text::bestFit);
  f.template Field<Color>("color", &Text::color);
  f.template Field<bool>("raycastTarget", &Text::raycastTarget);
});

float Text::FittedSize(Renderer& r, float width) const {
  if (!bestFit) return fontSize;
  float measured = r.MeasureText(text, font, fontSize).x;
  // Takes the width to grow in proportion to the size: 600 measured at size 48 for a width of 300
  // gives 24. A measure of 0 keeps fontSize and avoids the division.
  return measured > width && measured > 0 ? fontSize * width / measured : fontSize;
}

void Text::DrawGraphic(Renderer& r, Rect rect, Color tint) {
  r.DrawText(text, font, FittedSize(r, rect.width), color * tint, rect, alignment);
}

}  // namespace engine
