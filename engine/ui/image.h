#pragma once
// Image: a rectangle of colour, or a sprite tinted by it. As a filled image it
// shows only fillAmount of itself: a bar (horizontal, vertical) or a clock
// sweep (radial).
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image_fill.h"

namespace engine {

enum class ImageType { Simple, Filled };
template <>
struct EnumNames<ImageType> {
  static constexpr std::array names{"Simple", "Filled"};
};

class Image : public Graphic {
 public:
  SpritePtr sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1;
  bool fillClockwise = true;

  void DrawGraphic(Renderer& r, Rect rect, Color tint) override;

 private:
  std::vector<Vector2> mesh_;
};

}  // namespace engine
