/*
 * Gives game code access to a Box2D body while the physics world owns its registration and
 * syncing. Calls that read or push the body first go through Body(), so pending field changes are
 * applied before the call acts. Without a body, velocities read as zero, positions come from the
 * transform, and pushes do nothing. Pushes also wake the body, since Box2D ignores forces on a
 * sleeping one.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>

#include "engine/component_registry.h"
#include "engine/physics/box2d_glue.h"
#include "engine/physics/physics_world.h"

namespace engine {

static Registration<Rigidbody> rigidbodyReg("Rigidbody", [](auto& f) {
  f.Field("mass", &Rigidbody::mass);
  f.Field("drag", &Rigidbody::drag);
  f.Field("angularDrag", &Rigidbody::angularDrag);
  f.Field("useGravity", &Rigidbody::useGravity);
  f.Field("isKinematic", &Rigidbody::isKinematic);
  f.Field("simulated", &Rigidbody::simulated);
  f.Field("constraints", &Rigidbody::constraints);
  f.Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode);
});

void Rigidbody::OnEnable() { runtime().GetSystem<PhysicsWorld>().Register(*this); }

void Rigidbody::OnDisable() {
  if (world_) world_->Unregister(*this);
}

// Const getters come through here too, so a mere read can make the world build or update the body;
// hence the const_cast.
b2Body* Rigidbody::Body() const {
  return world_ ? world_->PrepareBody(const_cast<Rigidbody&>(*this)) : nullptr;
}

Vector3 Rigidbody::velocity() const {
  b2Body* b = Body();
  return b ? Vector3(FromB2(b->GetLinearVelocity())) : Vector3{};
}

// Non-finite values never reach Box2D (large finite ones are cut per step by Box2D itself).
static bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

void Rigidbody::SetVelocity(Vector3 v) {
  if (!Finite(v)) return;
  if (b2Body* b = Body()) {
    b->SetLinearVelocity(ToB2(v));
    // A zero velocity is no reason to wake a sleeping body.
    if (v.xy().sqrMagnitude() > 0) b->SetAwake(true);
  }
}

Vector3 Rigidbody::angularVelocity() const {
  b2Body* b = Body();
  return b ? Vector3(0, 0, b->GetAngularVelocity()) : Vector3{};
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
  if (!std::isfinite(w.z)) return;
  if (b2Body* b = Body()) {
    b->SetAngularVelocity(w.z);
    if (w.z != 0) b->SetAwake(true);
  }
}

Vector3 Rigidbody::position() const {
  b2Body* b = Body();
  // Box2D has no z, so the depth is taken from the transform.
  return b ? Vector3(FromB2(b->GetPosition())) + Vector3(0, 0, transform().position().z) : transform().position();
}

Vector3 Rigidbody::worldCenterOfMass() const {
  b2Body* b = Body();
  return b ? Vector3(FromB2(b->GetWorldCenter())) : transform().position();
}

// With mass 2 and a push of 3, Force accelerates by 1.5 and Acceleration by 3 over the next step,
// while Impulse changes the velocity by 1.5 and VelocityChange by 3 at once.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  b2Body* b = Body();
  if (!b || b->GetType() != b2_dynamicBody || !Finite(force)) return;
  b2Vec2 f = ToB2(force);
  switch (mode) {
    case ForceMode::Force: b->ApplyForceToCenter(f, true); break;
    case ForceMode::Acceleration: b->ApplyForceToCenter(b->GetMass() * f, true); break;
    case ForceMode::Impulse: b->ApplyLinearImpulseToCenter(f, true); break;
    case ForceMode::VelocityChange:
      b->SetLinearVelocity(b->GetLinearVelocity() + f);
      b->SetAwake(true);
      break;
  }
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
  b2Body* b = Body();
  if (!b || b->GetType() != b2_dynamicBody || !Finite(force) || !Usable(position.xy())) return;
  b2Vec2 f = ToB2(force), p = ToB2(position);
  switch (mode) {
    case ForceMode::Force: b->ApplyForce(f, p, true); break;
    case ForceMode::Acceleration: b->ApplyForce(b->GetMass() * f, p, true); break;
    case ForceMode::Impulse: b->ApplyLinearImpulse(f, p, true); break;
    // The impulse is scaled by mass so that the centre of mass gains exactly f, while the offset
    // from it still adds spin.
    case ForceMode::VelocityChange: b->ApplyLinearImpulse(b->GetMass() * f, p, true); break;
  }
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  b2Body* b = Body();
  if (!b || b->GetType() != b2_dynamicBody || !std::isfinite(torque.z)) return;
  float t = torque.z;
  switch (mode) {
    case ForceMode::Force: b->ApplyTorque(t, true); break;
    case ForceMode::Acceleration: b->ApplyTorque(b->GetInertia() * t, true); break;
    case ForceMode::Impulse: b->ApplyAngularImpulse(t, true); break;
    case ForceMode::VelocityChange:
      b->SetAngularVelocity(b->GetAngularVelocity() + t);
      b->SetAwake(true);
      break;
  }
}

// The true centre sets the strength and the lowered one only the direction. With force 10, radius
// 4 and a body 1 away, the falloff is 0.75 and the push 7.5. AddForce then turns away bodies that
// are not dynamic and pushes that are not finite.
void Rigidbody::AddExplosionForce(float force, Vector3 centre, float radius, float upwardsModifier, ForceMode mode) {
  b2Body* b = Body();
  if (!b) return;
  Vector2 com = FromB2(b->GetWorldCenter());
  Vector2 c = centre.xy();
  float distance = Vector2::Distance(com, c);
  if (radius > 0 && distance > radius) return;
  float falloff = radius > 0 ? 1 - distance / radius : 1;
  Vector2 dir = (com - Vector2(c.x, c.y - upwardsModifier)).normalized();
  // A body exactly on the lowered centre has no direction of its own and is pushed straight up.
  if (dir.sqrMagnitude() == 0) dir = {0, 1};
  AddForce(Vector3(dir * (force * falloff)), mode);
}

bool Rigidbody::IsSleeping() const {
  b2Body* b = Body();
  // A parked body is asleep to Box2D but only rests out of the steps, so the game is told it is
  // awake.
  return b && !b->IsAwake() && !parked_;
}

void Rigidbody::Sleep() {
  if (b2Body* b = Body()) {
    b->SetAwake(false);
    // This clears the parked mark, so that IsSleeping answers true, and wakes parked bodies in
    // contact with this one. world_ is set whenever Body() returned a body.
    world_->FellAsleep(*this);
  }
}

void Rigidbody::WakeUp() {
  if (b2Body* b = Body()) b->SetAwake(true);
}

}  // namespace engine
