#pragma once
// The collider shapes: box, circle (the "sphere"), capsule and convex polygon.
// Sizes are in the object's local units; centre is the shape's local offset.
#include <span>
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  Watched<Vector3> center;
  Watched<Vector3> size = Vector3::one();

 protected:
  void MakeShapes(const ShapeFrame& frame, ShapeSink& sink) const override;
  bool ShapeChanged() const override;
  void KeepShape() override;

 private:
  Vector2 builtCenter_, builtSize_;
};

class CircleCollider : public Collider {
 public:
  Watched<Vector3> center;
  Watched<float> radius = 0.5f;

 protected:
  void MakeShapes(const ShapeFrame& frame, ShapeSink& sink) const override;
  bool ShapeChanged() const override;
  void KeepShape() override;

 private:
  Vector2 builtCenter_;
  float builtRadius_ = 0;
};

// A box with round ends; height is end to end. direction: 0 along x, 1 along y
// (2, along z, is seen end-on from the camera: a circle).
class CapsuleCollider : public Collider {
 public:
  Watched<Vector3> center;
  Watched<float> radius = 0.5f;
  Watched<float> height = 2.0f;
  Watched<int> direction = 1;

 protected:
  void MakeShapes(const ShapeFrame& frame, ShapeSink& sink) const override;
  bool ShapeChanged() const override;
  void KeepShape() override;

 private:
  Vector2 builtCenter_;
  float builtRadius_ = 0, builtHeight_ = 0;
  int builtDirection_ = 0;
};

// A convex polygon in local units. Any outline may be given: the collider is
// its convex hull (a piece's mesh outline becomes a convex mesh collider).
class PolygonCollider : public Collider {
 public:
  Watched<std::vector<Vector2>> points;

  // Sets points to the convex hull of outline (counter-clockwise).
  void SetOutline(std::span<const Vector2> outline);

 protected:
  void MakeShapes(const ShapeFrame& frame, ShapeSink& sink) const override;
  bool ShapeChanged() const override;
  void KeepShape() override;

 private:
  std::vector<Vector2> builtPoints_;
};

// Convex hull of points, counter-clockwise, without repeated or collinear points.
std::vector<Vector2> ConvexHull(std::span<const Vector2> points);

}  // namespace engine
