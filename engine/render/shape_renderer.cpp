#include "engine/render/shape_renderer.h"

#include <cmath>

#include "engine/component_registry.h"
#include "engine/transform.h"

namespace engine {

static Registration<ShapeRenderer> reg("ShapeRenderer", [](auto& f) {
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
  const Transform& t = transform();
  Vector2 pos = t.position().xy();
  Vector3 s = t.lossyScale();
  float angle = t.rotation().angleZ();
  bool outline = outlineWidth > 0;
  switch (shape) {
    case ShapeKind::Rectangle: {
      Vector2 sz{size.x * std::fabs(s.x), size.y * std::fabs(s.y)};
      if (filled) r.FillRect(pos, sz, angle, color);
      if (outline) r.DrawRect(pos, sz, angle, outlineColor, outlineWidth);
      break;
    }
    case ShapeKind::Circle: {
      float rad = radius * std::max(std::fabs(s.x), std::fabs(s.y));
      if (filled) r.FillCircle(pos, rad, color);
      if (outline) r.DrawCircle(pos, rad, outlineColor, outlineWidth);
      break;
    }
    case ShapeKind::Capsule: {
      float rad = size.x * 0.5f * std::fabs(s.x);
      float half = std::max(0.0f, size.y * 0.5f * std::fabs(s.y) - rad);
      Vector2 up = (t.rotation() * Vector3::up()).xy() * half;
      if (filled) r.FillCapsule(pos - up, pos + up, rad, color);
      if (outline) r.DrawCapsule(pos - up, pos + up, rad, outlineColor, outlineWidth);
      break;
    }
    case ShapeKind::Polygon: {
      worldPoints_.resize(points.size());
      for (size_t i = 0; i < points.size(); ++i) worldPoints_[i] = t.TransformPoint(Vector3(points[i])).xy();
      if (filled) r.FillPolygon(worldPoints_, color);
      if (outline) r.DrawPolygon(worldPoints_, outlineColor, outlineWidth);
      break;
    }
  }
}

}  // namespace engine
