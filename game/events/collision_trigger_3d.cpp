/*
 * Forwards a body's collision callbacks to event lists filled from content. The three callbacks
 * share one helper, which reduces the collision to the other collider that the lists take as their
 * argument.
 */
#include "game/events/collision_trigger_3d.h"

#include "engine/component_registry.h"

namespace {
// The lists take a reference, so a collision without a collider must be dropped before the
// dereference; an empty list has nothing to run.
void Relay(const engine::EventList<engine::Collider&>& list, const engine::Collision& collision) {
  if (!list.empty() && collision.collider) list.Invoke(*collision.collider);
}
}  // namespace

void CollisionTrigger3D::OnCollisionEnter(const engine::Collision& collision) { Relay(OnEnter, collision); }
void CollisionTrigger3D::OnCollisionStay(const engine::Collision& collision) { Relay(OnStay, collision); }
void CollisionTrigger3D::OnCollisionExit(const engine::Collision& collision) { Relay(OnExit, collision); }

static engine::Registration<CollisionTrigger3D> collisionTrigger3DReg("CollisionTrigger3D", [](auto& f) {
  f.Field("OnEnter", &CollisionTrigger3D::OnEnter);
  f.Field("OnStay", &CollisionTrigger3D::OnStay);
  f.Field("OnExit", &CollisionTrigger3D::OnExit);
});
