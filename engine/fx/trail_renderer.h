#pragma once
// TrailRenderer: a fading streak behind a moving object. While emitting it
// drops a point each time the object has moved minVertexDistance; points live
// `time` seconds of game time. The renderer draws points() (oldest first) with
// WidthAt/ColorAt of each point's age fraction.
#include <vector>

#include "engine/render/drawable.h"
#include "engine/math.h"

namespace engine {

struct TrailPoint {
  Vector3 position;
  float age = 0;
};

class TrailRenderer : public Drawable {
 public:
  // Designer fields.
  float time = 0.5f;
  float minVertexDistance = 0.1f;
  float startWidth = 0.1f;  // at the head (age 0)
  float endWidth = 0;
  Color startColor = Color::white();
  Color endColor = Color::clear();
  bool emitting = true;

  void Clear() { points_.clear(); }
  const std::vector<TrailPoint>& points() const { return points_; }
  // life: a point's age over `time`, 0 new .. 1 about to vanish.
  float WidthAt(float life) const { return Mathf::Lerp(startWidth, endWidth, life); }
  Color ColorAt(float life) const { return Color::Lerp(startColor, endColor, life); }

  void OnEnable() override {
    Drawable::OnEnable();
    Clear();  // no streak from where it was last shown
    points_.reserve(32);  // room for a typical streak before play, not while it grows
  }
  void Draw(Renderer& renderer) override;
  void LateUpdate() override;

 private:
  std::vector<TrailPoint> points_;
};

}  // namespace engine
