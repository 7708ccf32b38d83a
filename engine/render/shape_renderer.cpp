/*
 * Turns a shape component into fill and outline calls on the Renderer, and registers its fields by
 * name. Draw and DrawRelative differ just in the mapping they hand to DrawMapped: a function for
 * points, a factor for lengths, an angle and two colours. DrawMapped does the rest for both, so a
 * change to a shape there shows in the world and in pictures alike.
 */
#include "engine/render/shape_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/component_registry.h"
#include "engine/transform.h"

namespace engine {

static Registration<ShapeRenderer> shapeRendererReg("ShapeRenderer", [](auto& f) {
  f.Field("shape", &ShapeRenderer::shape);
  f.Field("size", &ShapeRenderer::size);
  f.Field("radius", &ShapeRenderer::radius);
  f.Field("points", &ShapeRenderer::points);
  f.Field("color", &ShapeRenderer::color);
  f.Field("filled", &ShapeRenderer::filled);
  f.Field("outlineColor", &ShapeRenderer::outlineColor);
  f.Field("outlineWidth", &ShapeRenderer::outlineWidth);
  DrawOrderFields(f);
});

void ShapeRenderer::Draw(Renderer& r) {
  DrawMapped(r, [](Vector3 p) { return p.xy(); }, 1.0f, transform().rotation().angleZ(), color, outlineColor);
}

void ShapeRenderer::DrawRelative(Renderer& r, const Transform& root, Vector2 origin, float scale, Color tint, bool flat) {
  Vector3 rootScale = root.lossyScale();
  // The mapping below takes root's scale out of points, so lengths must lose it too: with root at
  // scale 2 and a scale of 50, a world length of 2 becomes 50. Root's x scale stands for all axes,
  // and the floor avoids dividing by zero.
  float lengthScale = scale / std::max(1e-6f, std::fabs(rootScale.x));
  Vector3 right = root.InverseTransformDirection(transform().right());
  float angle = std::atan2(right.y, right.x) * kRad2Deg;
  DrawMapped(r, [&](Vector3 p) { return origin + root.InverseTransformPoint(p).xy() * scale; }, lengthScale, angle,
             flat ? tint : color * tint, flat ? tint : outlineColor * tint);
}

template <class Map>
void ShapeRenderer::DrawMapped(Renderer& r, Map map, float k, float angle, Color fill, Color line) {
  const Transform& t = transform();
  Vector2 pos = map(t.position());
  // The absolute values taken from this below keep sizes positive when a scale is negative.
  Vector3 s = t.lossyScale() * k;
  // The outline follows k but not the object's own scale, so enlarging an object does not thicken
  // its line.
  float width = outlineWidth * k;
  bool outline = outlineWidth > 0;
  switch (shape) {
    case ShapeKind::Rectangle: {
      Vector2 sz{size.x * std::fabs(s.x), size.y * std::fabs(s.y)};
      if (filled) r.FillRect(pos, sz, angle, fill);
      if (outline) r.DrawRect(pos, sz, angle, line, width);
      break;
    }
    case ShapeKind::Circle: {
      // A circle stays round under uneven scale by taking the larger one: radius 0.5 at scale (2,
      // 3) gives 1.5.
      float rad = radius * std::max(std::fabs(s.x), std::fabs(s.y));
      if (filled) r.FillCircle(pos, rad, fill);
      if (outline) r.DrawCircle(pos, rad, line, width);
      break;
    }
    case ShapeKind::Capsule: {
      // Worked out in world units, without k, because map already scales the end points; the
      // radius gets k when drawn. A 1 x 3 capsule has radius 0.5 and half 1, so its ends reach 1.5
      // from the centre. One wider than tall gets half 0, a circle.
      float rad = size.x * 0.5f * std::fabs(t.lossyScale().x);
      float half = std::max(0.0f, size.y * 0.5f * std::fabs(t.lossyScale().y) - rad);
      Vector3 up = t.rotation() * Vector3::up() * half;
      Vector2 a = map(t.position() - up), b = map(t.position() + up);
      if (filled) r.FillCapsule(a, b, rad * k, fill);
      if (outline) r.DrawCapsule(a, b, rad * k, line, width);
      break;
    }
    case ShapeKind::Polygon: {
      worldPoints_.resize(points.size());
      // TransformPoint already turns the points, so angle is not used here.
      for (size_t i = 0; i < points.size(); ++i) worldPoints_[i] = map(t.TransformPoint(Vector3(points[i])));
      if (filled) r.FillPolygon(worldPoints_, fill);
      if (outline) r.DrawPolygon(worldPoints_, line, width);
      break;
    }
  }
}

}  // namespace engine
