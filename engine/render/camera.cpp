/*
 * Converts between world units and reference-screen pixels for a camera, and supplies the view
 * that the render system passes to the renderer. Both conversions read the live transform and
 * share the same scale and centre, so they undo each other.
 */
#include "engine/render/camera.h"

#include "engine/component_registry.h"
#include "engine/render/render_system.h"
#include "engine/runtime.h"

namespace engine {

static Registration<Camera> cameraReg("Camera", [](auto& f) {
  f.Field("orthographicSize", &Camera::orthographicSize);
  f.Field("backgroundColor", &Camera::backgroundColor);
});

Ref<Camera> Camera::main() { return Runtime::Current().FindObjectOfType<Camera>(); }

CameraView Camera::view() const { return {transform().position().xy(), orthographicSize}; }

namespace {
float UnitsToPixels(const Camera& c) {
  Vector2 ref = c.runtime().GetSystem<RenderSystem>().renderer().referenceSize();
  // The lower bound keeps the divisor above zero when orthographicSize is zero or negative.
  return ref.y / (2.0f * std::max(c.orthographicSize, 1e-4f));
}
Vector2 ScreenCentre(const Camera& c) { return c.runtime().GetSystem<RenderSystem>().renderer().referenceSize() * 0.5f; }
}  // namespace

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector2 p = ScreenCentre(*this) + (world.xy() - transform().position().xy()) * UnitsToPixels(*this);
  // z becomes the distance in front of the camera, which ScreenToWorldPoint adds back.
  return {p.x, p.y, world.z - transform().position().z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  Vector2 p = transform().position().xy() + (screen.xy() - ScreenCentre(*this)) / UnitsToPixels(*this);
  return {p.x, p.y, transform().position().z + screen.z};
}

}  // namespace engine
