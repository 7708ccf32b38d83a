#pragma once
// Text: a label drawn in its rectangle with a font from content/fonts/.
// Sizes are reference-screen pixels. Labels let presses through unless
// raycastTarget is set.
#include <string>

#include "engine/enum_names.h"
#include "engine/render/types.h"
#include "engine/ui/graphic.h"

namespace engine {

template <>
struct EnumNames<TextAnchor> {
  static constexpr std::array names{"UpperLeft",  "UpperCenter",  "UpperRight", "MiddleLeft", "MiddleCenter",
                                    "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
};

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  std::string text;
  std::string font = "DejaVuSans";
  float fontSize = 48;
  TextAnchor alignment = TextAnchor::UpperLeft;
  // Shrinks the size, never grows it, so the text fits its rectangle's
  // width: a title that grows with a number stays clear of its neighbours.
  bool bestFit = false;

  // The size the text is drawn at in a rectangle of that width.
  float FittedSize(Renderer& r, float width) const;

  void DrawGraphic(Renderer& r, Rect rect, Color tint) override;
};

}  // namespace engine
