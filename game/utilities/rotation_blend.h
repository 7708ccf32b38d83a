#pragma once
// The normalised linear blend of two rotations along the shorter way, t
// clamped to 0..1: how enemies ease their turns and poses.
#include <algorithm>

#include "engine/math.h"

inline engine::Quaternion BlendRotation(engine::Quaternion a, engine::Quaternion b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  float s = engine::Quaternion::Dot(a, b) < 0 ? -1.0f : 1.0f;
  return engine::Quaternion{a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t,
                            a.w + (s * b.w - a.w) * t}
      .normalized();
}
