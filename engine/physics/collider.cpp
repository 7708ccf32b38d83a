/*
 * Registers a collider with the physics world while it is enabled and answers queries about its
 * body and extent. Both queries have the world prepare the collider first, since its fields may
 * have changed after the last step.
 */
#include "engine/physics/collider.h"

#include <cmath>

#include "engine/physics/box2d_glue.h"
#include "engine/physics/physics_world.h"

namespace engine {

// Scaling comes first, along the shape's own axes. With scale (2, 1), a quarter turn and offset
// (5, 0), local (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
Vector2 ShapeFrame::ToBody(Vector2 local) const {
  Vector2 s{local.x * scale.x, local.y * scale.y};
  float c = std::cos(angle), n = std::sin(angle);
  return Vector2{c * s.x - n * s.y, n * s.x + c * s.y} + offset;
}

void Collider::OnEnable() { runtime().GetSystem<PhysicsWorld>().Register(*this); }

void Collider::OnDisable() {
  if (world_) world_->Unregister(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  if (world_) world_->PrepareCollider(const_cast<Collider&>(*this));
  return attached_;
}

Bounds Collider::bounds() const {
  Vector3 p = transform().position();
  if (!world_) return {p, {}};
  world_->PrepareCollider(const_cast<Collider&>(*this));
  if (!fixtures_.empty()) world_->CatchUp(fixtures_.front()->GetBody());
  // box has no values until the first part is copied in.
  bool any = false;
  b2AABB box;
  for (b2Fixture* f : fixtures_) {
    const b2Shape* shape = f->GetShape();
    for (int32 i = 0; i < shape->GetChildCount(); ++i) {
      b2AABB part;
      shape->ComputeAABB(&part, f->GetBody()->GetTransform(), i);
      if (shape->GetType() == b2Shape::e_polygon) {  // without the polygon skin
        b2Vec2 skin(shape->m_radius, shape->m_radius);
        part.lowerBound += skin;
        part.upperBound -= skin;
      }
      if (any) {
        box.Combine(part);
      } else {
        box = part;
      }
      any = true;
    }
  }
  if (!any) return {p, {}};
  b2Vec2 c = box.GetCenter(), e = box.GetExtents();
  return {{c.x, c.y, p.z}, {e.x, e.y, 0}};
}

}  // namespace engine
