/*
 * Registers LineRenderer's designer fields under string names and turns its points into world
 * space; stored positions stay as the owner set them.
 */
#include "engine/fx/line_renderer.h"

#include "engine/component_registry.h"

namespace engine {

static Registration<LineRenderer> lineRendererReg("LineRenderer", [](auto& f) {
  DrawOrderFields(f);
  f.Field("positions", &LineRenderer::positions);
  f.Field("startWidth", &LineRenderer::startWidth);
  f.Field("endWidth", &LineRenderer::endWidth);
  f.Field("startColor", &LineRenderer::startColor);
  f.Field("endColor", &LineRenderer::endColor);
  f.Field("useWorldSpace", &LineRenderer::useWorldSpace);
});

std::vector<Vector3> LineRenderer::WorldPositions() const {
  if (useWorldSpace) return positions;
  std::vector<Vector3> out;
  out.reserve(positions.size());
  // Each call converts afresh, so the result follows the transform's current pose.
  for (Vector3 p : positions) out.push_back(transform().TransformPoint(p));
  return out;
}

}  // namespace engine
