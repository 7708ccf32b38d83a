/*
 * Turns a DrawGizmo's fields into a flat shape through the renderer, and registers those fields so
 * that content can set them. Positions are worked out in 3D and lose their z only when handed to
 * the renderer.
 */
#include "game/debugging/draw_gizmo.h"

#include "engine/component_registry.h"
#include "engine/runtime.h"

namespace Orvel::Debugging {

namespace {
constexpr float kLineWidth = 0.05f;
}  // namespace

void DrawGizmo::Draw(engine::Renderer& r) {
  if (!runtime().options().drawGizmos || !draw) return;
  engine::Vector3 o = transform().position() + originOffset;
  // Overwrites the direction field, so a lost target leaves the last aim in force.
  if (drawTowards == DrawTowards::Target && target) direction = target->position() - o;
  engine::Vector2 at = o.xy();
  switch (type) {
    case DrawType::Line:
      // Scaled before z is dropped: direction (0, 3, 4) with size 5 shows as 3 units up.
      r.DrawLine(at, (o + direction.normalized() * size).xy(), color, kLineWidth);
      break;
    case DrawType::Ray:
      // One unit long before z is dropped; size has no effect here.
      r.DrawLine(at, (o + direction.normalized()).xy(), color, kLineWidth);
      break;
    case DrawType::Cube:
      if (wired) {
        r.DrawRect(at, {size, size}, 0, color, kLineWidth);
      } else {
        r.FillRect(at, {size, size}, 0, color);
      }
      break;
    case DrawType::Sphere:
      if (wired) {
        r.DrawCircle(at, size, color, kLineWidth);
      } else {
        r.FillCircle(at, size, color);
      }
      break;
  }
}

static engine::Registration<DrawGizmo> drawGizmoReg("DrawGizmo", [](auto& f) {
  f.Field("drawType", &DrawGizmo::type);  // "type" names the component in content
  f.Field("color", &DrawGizmo::color);
  f.Field("draw", &DrawGizmo::draw);
  f.Field("size", &DrawGizmo::size);
  f.Field("originOffset", &DrawGizmo::originOffset);
  f.Field("wired", &DrawGizmo::wired);
  f.Field("target", &DrawGizmo::target);
  f.Field("direction", &DrawGizmo::direction);
  f.Field("drawTowards", &DrawGizmo::drawTowards);
  engine::DrawOrderFields(f);
});

}  // namespace Orvel::Debugging
