#pragma once
// LineRenderer: a polyline whose points the owner sets in place (each frame
// if it likes), with a width and a colour from start to end. It keeps state
// and draws itself as segments with WidthAt/ColorAt while enabled.
#include <vector>

#include "engine/render/drawable.h"
#include "engine/math.h"

namespace engine {

class LineRenderer : public Drawable {
 public:
  // Designer fields.
  std::vector<Vector3> positions;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor = Color::white();
  Color endColor = Color::white();
  bool useWorldSpace = true;  // else the points are in this object's space

  int positionCount() const { return static_cast<int>(positions.size()); }
  void SetPositionCount(int n) { positions.resize(n < 0 ? 0 : n); }
  void SetPosition(int index, Vector3 p) { positions.at(index) = p; }
  Vector3 GetPosition(int index) const { return positions.at(index); }
  void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }
  void SetWidth(float w) { startWidth = endWidth = w; }
  void SetColor(Color c) { startColor = endColor = c; }

  // Along the line, t from 0 (first point) to 1 (last point).
  float WidthAt(float t) const { return Mathf::Lerp(startWidth, endWidth, t); }
  Color ColorAt(float t) const { return Color::Lerp(startColor, endColor, t); }
  // The points in world space, whatever useWorldSpace says.
  std::vector<Vector3> WorldPositions() const;

  void Draw(Renderer& renderer) override;
};

}  // namespace engine
