#pragma once
// The part of a unit square an image shows at a fill amount, as triangles in
// 0..1 coordinates (y up).
#include <array>
#include <vector>

#include "engine/enum_names.h"
#include "engine/math.h"

namespace engine {

enum class FillMethod { Horizontal, Vertical, Radial360 };
template <>
struct EnumNames<FillMethod> {
  static constexpr std::array names{"Horizontal", "Vertical", "Radial360"};
};

// fillOrigin: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
// Radial360 0 bottom, 1 right, 2 top, 3 left (where the sweep starts, from the centre).
void FillTriangles(FillMethod method, int fillOrigin, float fillAmount, bool clockwise, std::vector<Vector2>& out);

}  // namespace engine
