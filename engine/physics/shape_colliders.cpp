/*
 * Turns collider fields into Box2D circles and convex polygons in the space of the body that
 * carries them. MakeShapes takes scale, angle and placement from the ShapeFrame and hands finished
 * shapes to the sink; dimensions out of range throw std::invalid_argument before they reach Box2D.
 * ShapeChanged compares the fields with the copies KeepShape took, so KeepShape has to run with
 * the same values the shapes were built from, or a later change goes unnoticed.
 */
#include "engine/physics/shape_colliders.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/component_registry.h"
#include "engine/physics/box2d_glue.h"

namespace engine {

namespace {
template <class C>
void ColliderFields(FieldBuilder<C>& f) {
  // A member declared in a base class gives a pointer typed to that base; the cast ties it to C,
  // the class being registered.
  f.Field("isTrigger", static_cast<Watched<bool> C::*>(&C::isTrigger));
  f.Field("friction", static_cast<Watched<float> C::*>(&C::friction));
  f.Field("bounciness", static_cast<Watched<float> C::*>(&C::bounciness));
}

Registration<BoxCollider> boxReg("BoxCollider", [](auto& f) {
  ColliderFields(f);
  f.Field("center", &BoxCollider::center);
  f.Field("size", &BoxCollider::size);
});
Registration<CircleCollider> circleReg("CircleCollider", [](auto& f) {
  ColliderFields(f);
  f.Field("center", &CircleCollider::center);
  f.Field("radius", &CircleCollider::radius);
});
Registration<CapsuleCollider> capsuleReg("CapsuleCollider", [](auto& f) {
  ColliderFields(f);
  f.Field("center", &CapsuleCollider::center);
  f.Field("radius", &CapsuleCollider::radius);
  f.Field("height", &CapsuleCollider::height);
  f.Field("direction", &CapsuleCollider::direction);
});
Registration<PolygonCollider> polygonReg("PolygonCollider", [](auto& f) {
  ColliderFields(f);
  f.Field("points", &PolygonCollider::points);
});

constexpr float kMinExtent = 1e-4f;
constexpr float kMaxExtent = 1e5f;  // half-extents: squared, they still fit a float

// Twice the signed area of the triangle o, a, b: positive when it turns counter-clockwise, zero
// when the points are in line. (0,0), (1,0), (0,1) gives 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

void AddCircle(Collider::ShapeSink& sink, Vector2 centre, float radius) {
  if (radius < kMinExtent) throw std::invalid_argument("radius must be positive");
  if (!Usable(radius, kMaxExtent) || !Usable(centre)) throw std::invalid_argument("the circle is larger than the world");
  b2CircleShape c;
  c.m_p = ToB2(centre);
  c.m_radius = radius;
  sink.Add(c);
}

// hx and hy are half-extents, so the smallest full side is twice kMinExtent.
void AddBox(Collider::ShapeSink& sink, float hx, float hy, Vector2 centre, float angle) {
  if (hx < kMinExtent || hy < kMinExtent) throw std::invalid_argument("size must be positive on x and y");
  if (!Usable(hx, kMaxExtent) || !Usable(hy, kMaxExtent) || !Usable(centre) || !Usable(angle)) {
    throw std::invalid_argument("the box is larger than the world");
  }
  b2PolygonShape box;
  box.SetAsBox(hx, hy, ToB2(centre), angle);
  sink.Add(box);
}
}  // namespace

// Sorts the points by x, then y, and builds the hull as two chains, counter-clockwise from the
// leftmost point. Points along an edge are dropped, so points all in one line come back as just
// their two ends. Callers must expect fewer than three points.
std::vector<Vector2> ConvexHull(std::span<const Vector2> input) {
  std::vector<Vector2> pts(input.begin(), input.end());
  std::sort(pts.begin(), pts.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
  if (pts.size() < 3) return pts;
  std::vector<Vector2> hull(2 * pts.size());
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {  // lower chain
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  // t keeps the upper chain from removing the lower chain's last point, where the two meet.
  for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {  // upper chain
    while (k >= t && Cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
    hull[k++] = pts[i - 1];
  }
  // The upper chain ends on the starting point again, so the last entry is cut.
  hull.resize(k - 1);
  return hull;
}

void BoxCollider::MakeShapes(const ShapeFrame& f, ShapeSink& sink) const {
  // fabs makes a negative size build the same box as a positive one.
  AddBox(sink, std::fabs(size.get().x * f.scale.x) / 2, std::fabs(size.get().y * f.scale.y) / 2, f.ToBody(center.get().xy()),
         f.angle);
}

bool BoxCollider::ShapeChanged() const { return center.get().xy() != builtCenter_ || size.get().xy() != builtSize_; }
void BoxCollider::KeepShape() {
  builtCenter_ = center.get().xy();
  builtSize_ = size.get().xy();
}

void CircleCollider::MakeShapes(const ShapeFrame& f, ShapeSink& sink) const {
  // A circle can't be stretched, so the larger scale wins: radius 0.5 at scale (2, 3) becomes 1.5.
  AddCircle(sink, f.ToBody(center.get().xy()), radius * std::max(f.scale.x, f.scale.y));
}

bool CircleCollider::ShapeChanged() const { return center.get().xy() != builtCenter_ || radius != builtRadius_; }
void CircleCollider::KeepShape() {
  builtCenter_ = center.get().xy();
  builtRadius_ = radius;
}

void CapsuleCollider::MakeShapes(const ShapeFrame& f, ShapeSink& sink) const {
  Vector2 c = f.ToBody(center.get().xy());
  if (direction != 0 && direction != 1) {  // seen end-on
    AddCircle(sink, c, radius * std::max(f.scale.x, f.scale.y));
    return;
  }
  bool alongY = direction == 1;
  float r = radius * (alongY ? f.scale.x : f.scale.y);
  // height includes both round ends, and half is what remains of the straight part. At scale 1,
  // radius 0.5 and height 3 give half = 1: a box 1 wide and 2 long with circles 1 either side of
  // its centre.
  float half = std::max(height * (alongY ? f.scale.y : f.scale.x) / 2 - r, 0.0f);
  // AddBox would throw on so short a box, so a capsule no longer than its ends becomes one circle.
  if (half < kMinExtent) {
    AddCircle(sink, c, r);
    return;
  }
  Vector2 axis = alongY ? Vector2{-std::sin(f.angle), std::cos(f.angle)} : Vector2{std::cos(f.angle), std::sin(f.angle)};
  AddBox(sink, alongY ? r : half, alongY ? half : r, c, f.angle);
  AddCircle(sink, c + axis * half, r);
  AddCircle(sink, c - axis * half, r);
}

bool CapsuleCollider::ShapeChanged() const {
  return center.get().xy() != builtCenter_ || radius != builtRadius_ || height != builtHeight_ || direction != builtDirection_;
}
void CapsuleCollider::KeepShape() {
  builtCenter_ = center.get().xy();
  builtRadius_ = radius;
  builtHeight_ = height;
  builtDirection_ = direction;
}

// Only the hull is stored, so notches in the outline are lost.
void PolygonCollider::SetOutline(std::span<const Vector2> outline) { points = ConvexHull(outline); }

// Box2D polygons have at most 8 corners: a larger hull is cut into a fan of pieces.
void PolygonCollider::MakeShapes(const ShapeFrame& f, ShapeSink& sink) const {
  std::vector<Vector2> body;
  body.reserve(points.size());
  for (Vector2 p : points) {
    body.push_back(f.ToBody(p));
    if (!Usable(body.back())) throw std::invalid_argument("a point lies outside the world");
  }
  // The hull is taken again in body space, because points can also be set as a field without
  // SetOutline, and the area sum below needs counter-clockwise order.
  std::vector<Vector2> hull = ConvexHull(body);
  // Drop corners closer than Box2D keeps apart, so it never rebuilds the shape on its own.
  std::vector<Vector2> kept;
  for (Vector2 p : hull) {
    if (kept.empty() || Vector2::Distance(kept.back(), p) > 0.01f) kept.push_back(p);
  }
  // The loop compares neighbours in order only; this checks the last corner against the first.
  if (kept.size() > 1 && Vector2::Distance(kept.front(), kept.back()) <= 0.01f) kept.pop_back();
  if (kept.size() < 3) throw std::invalid_argument("the " + std::to_string(points.size()) + " points enclose no area");
  size_t n = kept.size();
  // Pieces share corner 0 and the edge from it to the next piece. With the limit of 8 the step is
  // 6: ten corners give 0 to 7, then 0, 7, 8, 9.
  for (size_t i = 1; i + 1 < n; i += b2_maxPolygonVertices - 2) {
    b2Vec2 v[b2_maxPolygonVertices];
    int count = 0;
    v[count++] = ToB2(kept[0]);
    for (size_t k = i; k < n && count < b2_maxPolygonVertices; ++k) v[count++] = ToB2(kept[k]);
    float area = 0;
    for (int k = 1; k + 1 < count; ++k) area += Cross(FromB2(v[0]), FromB2(v[k]), FromB2(v[k + 1])) / 2;
    // A sliver this thin is left out, and the remaining pieces are still added.
    if (area < 1e-5f) continue;
    b2PolygonShape piece;
    piece.Set(v, count);
    sink.Add(piece);
  }
}

// Compares the whole outline, so moving a single point counts as a change.
bool PolygonCollider::ShapeChanged() const { return points.get() != builtPoints_; }
void PolygonCollider::KeepShape() { builtPoints_ = points; }

}  // namespace engine
