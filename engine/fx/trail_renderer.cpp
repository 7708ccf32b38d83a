/*
 * Registers the trail's fields and maintains its points once per LateUpdate. Points age and expire
 * first, then a new one may be appended at the back, which keeps the list oldest first. Ageing
 * goes on while emitting is off, so the streak still dies away.
 */
#include "engine/fx/trail_renderer.h"

#include <algorithm>

#include "engine/component_registry.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace engine {

static Registration<TrailRenderer> trailRendererReg("TrailRenderer", [](auto& f) {
  DrawOrderFields(f);
  f.Field("time", &TrailRenderer::time);
  f.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
  f.Field("startWidth", &TrailRenderer::startWidth);
  f.Field("endWidth", &TrailRenderer::endWidth);
  f.Field("startColor", &TrailRenderer::startColor);
  f.Field("endColor", &TrailRenderer::endColor);
  f.Field("emitting", &TrailRenderer::emitting);
});

void TrailRenderer::LateUpdate() {
  float dt = Time::deltaTime();
  for (TrailPoint& p : points_) p.age += dt;
  points_.erase(std::remove_if(points_.begin(), points_.end(), [&](const TrailPoint& p) { return p.age >= time; }),
                points_.end());
  if (!emitting) return;
  Vector3 here = transform().position();
  // An empty list takes a point without any movement, so a resting object gets a fresh one
  // whenever its last expires.
  if (points_.empty() || Vector3::Distance(points_.back().position, here) >= minVertexDistance) {
    points_.push_back({here, 0});
  }
}

}  // namespace engine
