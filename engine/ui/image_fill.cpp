#include "engine/ui/image_fill.h"

#include <cmath>

namespace engine {

namespace {
void Quad(Vector2 lo, Vector2 hi, std::vector<Vector2>& out) {
  out.insert(out.end(), {lo, {hi.x, lo.y}, hi, lo, hi, {lo.x, hi.y}});
}

// Where the ray from the centre at this angle leaves the unit square.
Vector2 Edge(float radians) {
  float c = std::cos(radians), s = std::sin(radians);
  float t = 0.5f / std::max(std::fabs(c), std::fabs(s));
  return {0.5f + c * t, 0.5f + s * t};
}
}  // namespace

void FillTriangles(FillMethod method, int fillOrigin, float fillAmount, bool clockwise, std::vector<Vector2>& out) {
  out.clear();
  float a = Mathf::Clamp01(fillAmount);
  if (a <= 0) return;
  switch (method) {
    case FillMethod::Horizontal:
      if (fillOrigin == 1) Quad({1 - a, 0}, {1, 1}, out); else Quad({0, 0}, {a, 1}, out);
      return;
    case FillMethod::Vertical:
      if (fillOrigin == 1) Quad({0, 1 - a}, {1, 1}, out); else Quad({0, 0}, {1, a}, out);
      return;
    case FillMethod::Radial360: {
      if (a >= 1) {
        Quad({0, 0}, {1, 1}, out);
        return;
      }
      static constexpr float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
      float start = kStart[std::clamp(fillOrigin, 0, 3)] * kDeg2Rad;
      float sweep = a * 2 * kPi * (clockwise ? -1.0f : 1.0f);
      // The sweep's ends plus every corner inside it: between two of these
      // points the square's edge is straight, so each fan triangle is exact.
      std::vector<float> angles{start};
      float step = kPi / 2, firstCorner = kPi / 4;
      float k0 = clockwise ? std::floor((start - firstCorner) / step) : std::ceil((start - firstCorner) / step);
      for (int i = 0;; ++i) {
        float corner = firstCorner + (k0 + (clockwise ? -i : i)) * step;
        float along = (corner - start) / sweep;  // 0..1 inside the sweep
        if (along >= 1) break;
        if (along > 0) angles.push_back(corner);
      }
      angles.push_back(start + sweep);
      Vector2 centre{0.5f, 0.5f};
      for (size_t i = 0; i + 1 < angles.size(); ++i) out.insert(out.end(), {centre, Edge(angles[i]), Edge(angles[i + 1])});
      return;
    }
  }
}

}  // namespace engine
