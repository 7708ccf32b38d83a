/*
 * Rotates an object by a fixed rate about one chosen axis in the late update, with the axis and
 * speed set from content.
 */
#include "game/essentials/spin_around.h"

#include "engine/component_registry.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace Essentials {

void SpinAround::LateUpdate() {
  // Scaling by the frame's time keeps the rate independent of frame rate: 360 degrees per second
  // over a 0.02 s frame turns 7.2 degrees.
  float degrees = speed * engine::Time::deltaTime();
  switch (axis) {
    case Axis::x: transform().Rotate({degrees, 0, 0}); break;
    case Axis::y: transform().Rotate({0, degrees, 0}); break;
    case Axis::z: transform().Rotate({0, 0, degrees}); break;
    default: break;  // no such axis: no turn
  }
}

static engine::Registration<SpinAround> spinAroundReg("SpinAround", [](auto& f) {
  f.Field("axis", &SpinAround::axis);
  f.Field("speed", &SpinAround::speed);
});

}  // namespace Essentials
