/*
 * Renders one frame with a camera and a single gizmo marker, and counts the triangles to show that
 * the runtime option alone decides whether each gizmo type is drawn.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/render_system.h"
#include "engine/runtime.h"
#include "game/debugging/draw_gizmo.h"

using Orvel::Debugging::DrawGizmo;
using Orvel::Debugging::DrawType;

namespace {
int DrawnTriangles(bool gizmos, DrawType type) {
  engine::RuntimeOptions o;
  // Must be set before the runtime is built, since the options go in through its constructor.
  o.drawGizmos = gizmos;
  engine::Runtime rt(o);
  rt.GetSystem<engine::RenderSystem>().DrawHeadless(true);
  auto& cam = rt.CreateObject("camera");
  cam.AddComponent<engine::Camera>();
  auto& g = rt.CreateObject("marker").AddComponent<DrawGizmo>();
  g.type = type;
  g.direction = {1, 0, 0};  // in the level plane
  rt.Frame(1.0f / 60);
  return rt.GetSystem<engine::RenderSystem>().renderer().lastFrameStats().triangles;
}
}  // namespace

TEST(DrawGizmo, DrawsOnlyWhenTheRunAsksForGizmos) {
  for (DrawType t : {DrawType::Line, DrawType::Ray, DrawType::Cube, DrawType::Sphere}) {
    EXPECT_EQ(DrawnTriangles(false, t), 0);
    EXPECT_GT(DrawnTriangles(true, t), 0);
  }
}
