/*
 * Draws an image by turning its fill settings into triangles over a unit square, which the
 * renderer lays over the rectangle with the sprite and tint.
 */
#include "engine/ui/image.h"

#include "engine/component_registry.h"

namespace engine {

static Registration<Image> imageReg("Image", [](auto& f) {
  f.template Field<Color>("color", &Image::color);
  f.template Field<bool>("raycastTarget", &Image::raycastTarget);
  f.Field("sprite", &Image::sprite);
  f.Field("imageType", &Image::type);  // "type" names the component in content
  f.Field("fillMethod", &Image::fillMethod);
  f.Field("fillOrigin", &Image::fillOrigin);
  f.Field("fillAmount", &Image::fillAmount);
  f.Field("fillClockwise", &Image::fillClockwise);
});

void Image::DrawGraphic(Renderer& r, Rect rect, Color tint) {
  Color c = color * tint;
  if (c.a <= 0) return;
  if (type == ImageType::Filled) {
    FillTriangles(fillMethod, fillOrigin, fillAmount, fillClockwise, mesh_);
  } else {
    // A full horizontal fill is one quad over the whole square, so both types share one drawing
    // path.
    FillTriangles(FillMethod::Horizontal, 0, 1, true, mesh_);
  }
  // A fillAmount of 0 or less leaves the mesh empty.
  if (!mesh_.empty()) r.FillRectMesh(rect, mesh_, sprite, c);
}

}  // namespace engine
