#include "game/level/camera_shake.h"

#include "engine/anim/tweens.h"
#include "engine/component_registry.h"

void CameraShake::Awake() { Instance = ref<CameraShake>(); }

void CameraShake::Update() {
  if (!testShake) return;
  testShake = false;
  ShakeCamera();
}

void CameraShake::ShakeCamera(float d, engine::Vector3 s) {
  auto& tweens = engine::Tweens::Current();
  constexpr int kVibrato = 10;
  constexpr float kRandomness = 90;
  // In real time: a strike slows time at once, and a shake at a fifth of its speed reads as a drift.
  if (shakePosition) {
    tweens.ShakePosition(transform(), d, s, kVibrato, kRandomness, false, true).SetLink(gameObject()).SetUnscaled();
  }
  if (shakeRotation) tweens.ShakeRotation(transform(), d, s, kVibrato, kRandomness, true).SetLink(gameObject()).SetUnscaled();
}

static engine::Registration<CameraShake> cameraShakeReg("CameraShake", [](auto& f) {
  f.Field("duration", &CameraShake::duration);
  f.Field("strength", &CameraShake::strength);
  f.Field("shakePosition", &CameraShake::shakePosition);
  f.Field("shakeRotation", &CameraShake::shakeRotation);
  f.Field("testShake", &CameraShake::testShake);
});
