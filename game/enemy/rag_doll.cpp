/*
 * Switches a figure's limbs out of and into physics, and rebuilds a mirrored figure without its
 * mirror. Sleep and Wake skip null entries in their list of bodies, and both switch the colliders
 * and joints that sit on each body's own object. BakeMirror flips only the figure's descendants,
 * through the recursive MirrorX, and then replaces the figure's own rotation.
 */
#include "game/enemy/rag_doll.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/physics/joints.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/shape_renderer.h"

namespace RagDoll {

namespace {
void SetPhysicsEnabled(engine::GameObject& go, bool on) {
  for (auto& c : go.components()) {
    if (dynamic_cast<engine::Collider*>(c.get()) || dynamic_cast<engine::Joint*>(c.get())) c->SetEnabled(on);
  }
}

// This is the z part of the cross product of right and up: 1 for a figure lying plainly in the
// plane, -1 once it is turned 180 degrees about y.
bool IsMirrored(const engine::Transform& t) {
  engine::Vector3 r = t.right(), u = t.up();
  return r.x * u.y - r.y * u.x < 0;
}

engine::Vector3 Mirrored(engine::Vector3 v) { return {-v.x, v.y, v.z}; }

void MirrorX(engine::Transform& t) {
  t.SetLocalPosition({-t.localPosition().x, t.localPosition().y, t.localPosition().z});
  t.SetLocalRotation(engine::Quaternion::AngleAxis(-t.localRotation().angleZ(), engine::Vector3::forward()));
  for (auto& c : t.gameObject().components()) {
    engine::Component* p = c.get();
    if (auto* s = dynamic_cast<engine::ShapeRenderer*>(p)) {
      for (auto& v : s->points) v.x = -v.x;
    } else if (auto* b = dynamic_cast<engine::BoxCollider*>(p)) {
      b->center = Mirrored(b->center);
    } else if (auto* ci = dynamic_cast<engine::CircleCollider*>(p)) {
      ci->center = Mirrored(ci->center);
    } else if (auto* ca = dynamic_cast<engine::CapsuleCollider*>(p)) {
      ca->center = Mirrored(ca->center);
    } else if (auto* h = dynamic_cast<engine::HingeJoint*>(p)) {
      h->anchor.x = -h->anchor.x;
      // Mirroring swaps the two limits as well as their signs: -10 to 45 becomes -45 to 10, so min
      // stays below max.
      float lo = h->limits.min;
      h->limits.min = -h->limits.max;
      h->limits.max = -lo;
    }
  }
  for (engine::Transform* child : t.children()) MirrorX(*child);
}
}  // namespace

void Sleep(const std::vector<engine::Ref<engine::Rigidbody>>& parts) {
  for (auto& p : parts) {
    if (!p) continue;
    SetPhysicsEnabled(p->gameObject(), false);
    p->SetEnabled(false);
  }
}

void Wake(const std::vector<engine::Ref<engine::Rigidbody>>& parts, engine::Vector3 direction, float force,
          engine::ForceMode mode) {
  for (auto& p : parts) {
    if (!p) continue;
    p->isKinematic = false;
    p->SetEnabled(true);
  }
  // Joints come on only after every body is in, since a joint may tie two limbs together.
  for (auto& p : parts) {
    if (p) SetPhysicsEnabled(p->gameObject(), true);
  }
  float length = direction.magnitude();
  // A direction of (3, 4, 0) with force 10 gives (6, 8, 0); a zero direction gives no push instead
  // of a division by zero.
  engine::Vector3 push = length > 0.00001f ? direction / length * force : engine::Vector3::zero();
  for (auto& p : parts) {
    if (!p) continue;
    p->SetVelocity(engine::Vector3::zero());
    p->AddForce(push, mode);
  }
}

void BakeMirror(engine::Transform& figure) {
  if (!IsMirrored(figure)) return;
  engine::Vector3 u = figure.up();
  engine::Vector3 at = figure.position();
  for (engine::Transform* child : figure.children()) MirrorX(*child);
  // The same picture, now drawn by a plain turn in the plane.
  figure.SetRotation(engine::Quaternion::AngleAxis(std::atan2(-u.x, u.y) * engine::kRad2Deg, engine::Vector3::forward()));
  figure.SetPosition(at);
}

}  // namespace RagDoll
