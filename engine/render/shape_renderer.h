#pragma once
// ShapeRenderer: a filled and/or outlined shape at its object's transform
// (position, turn about z, scale). Sizes are in the object's local units.
#include <array>
#include <vector>

#include "engine/enum_names.h"
#include "engine/render/drawable.h"

namespace engine {

enum class ShapeKind { Rectangle, Circle, Capsule, Polygon };
template <>
struct EnumNames<ShapeKind> {
  static constexpr std::array names{"Rectangle", "Circle", "Capsule", "Polygon"};
};

class ShapeRenderer : public Drawable {
 public:
  ShapeKind shape = ShapeKind::Rectangle;
  Vector2 size{1, 1};             // rectangle; capsule: width x height, upright
  float radius = 0.5f;            // circle
  std::vector<Vector2> points;    // polygon, convex, local
  Color color = Color::white();
  bool filled = true;
  Color outlineColor = Color::black();
  float outlineWidth = 0;         // 0: no outline

  void Draw(Renderer& r) override;

 private:
  std::vector<Vector2> worldPoints_;  // kept between frames: drawing allocates nothing
};

}  // namespace engine
