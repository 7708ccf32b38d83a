#pragma once
// ShapeRenderer: a filled and/or outlined shape at its object's transform
// (position, turn about z, scale). Sizes are in the object's local units.
#include <array>
#include <vector>

#include "engine/enum_names.h"
#include "engine/render/drawable.h"
#include "engine/transform.h"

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
  // Draws the shape as it sits in root's own frame, scaled by `scale` and
  // moved to `origin` in the renderer's current space, its colours times
  // tint (flat: all in tint, a silhouette): a model drawn as a picture (a
  // portrait in the UI).
  void DrawRelative(Renderer& r, const Transform& root, Vector2 origin, float scale, Color tint, bool flat = false);

 private:
  // Draws through map (a point of the world to the target space); lengths
  // are multiplied by scale.
  template <class Map>
  void DrawMapped(Renderer& r, Map map, float scale, float angle, Color fill, Color line);
  std::vector<Vector2> worldPoints_;  // kept between frames: drawing allocates nothing
};

}  // namespace engine
