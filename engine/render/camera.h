#pragma once
// Camera: the orthographic side view. It looks along +z from its position;
// orthographicSize is the distance in units from the centre of the screen to
// its top edge. The first active camera is the main one.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/render/renderer.h"

namespace engine {

class Camera : public Component {
 public:
  float orthographicSize = 5;
  Color backgroundColor{0.1f, 0.12f, 0.16f, 1};

  static Ref<Camera> main();
  CameraView view() const;
  // Screen points are reference-screen pixels, origin bottom left; z is kept.
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
};

}  // namespace engine
