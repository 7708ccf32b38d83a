#pragma once
// Shakes the camera when the hero strikes or is struck; shakes started while
// another runs add up. It sits on the camera itself, below the object that
// follows the hero, so the follow never irons the shake out.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/per_runtime.h"
#include "engine/ref.h"

class CameraShake : public engine::Component {
 public:
  static inline engine::RuntimeInstance<CameraShake> Instance;

  float duration = 1;
  engine::Vector3 strength{0, 0.1f, 0};
  bool shakePosition = true;
  bool shakeRotation = false;
  bool testShake = false;

  void Awake() override;
  void Update() override;
  void ShakeCamera() { ShakeCamera(duration, strength); }
  void ShakeCamera(float duration, engine::Vector3 strength);
};
