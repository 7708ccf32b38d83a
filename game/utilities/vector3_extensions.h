/*
 * Takes vectors by value and components as optionals, so a caller names just the axes to change
 * and the source vector stays as it was.
 */
#pragma once
// Small vector helpers: copies with some components replaced or added.
#include <optional>

#include "engine/math.h"

struct Vector3Extensions {
  static engine::Vector3 With(engine::Vector3 v, std::optional<float> x = {}, std::optional<float> y = {},
                              std::optional<float> z = {}) {
    // An explicit 0 replaces, an absent value keeps: (1, 2, 3) with only y given as 0 becomes (1,
    // 0, 3).
    return {x.value_or(v.x), y.value_or(v.y), z.value_or(v.z)};
  }
  static engine::Vector3 Add(engine::Vector3 v, std::optional<float> x = {}, std::optional<float> y = {},
                             std::optional<float> z = {}) {
    return {v.x + x.value_or(0), v.y + y.value_or(0), v.z + z.value_or(0)};
  }
  static float DistanceFrom(engine::Vector3 vec, engine::Vector3 point) { return engine::Vector3::Distance(vec, point); }
};
