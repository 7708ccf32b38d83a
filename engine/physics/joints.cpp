/*
 * Registers the two joint types with their content fields and turns those fields into Box2D joints
 * in two stages. Define freezes the bodies, their local anchors and the starting angle into
 * frame_, and the hinge's limits and motor into settings_. Create then builds a b2Joint from those
 * frozen values alone, so it can be repeated, and a field changed in between has no effect on it.
 */
#include "engine/physics/joints.h"

#include "engine/component_registry.h"
#include "engine/field_codec.h"
#include "engine/physics/box2d_glue.h"
#include "engine/physics/physics_world.h"

namespace engine {

void JointLimits::Describe(StructBuilder<JointLimits>& s) { s.Field("min", &JointLimits::min).Field("max", &JointLimits::max); }
void JointMotor::Describe(StructBuilder<JointMotor>& s) {
  s.Field("targetVelocity", &JointMotor::targetVelocity).Field("force", &JointMotor::force);
}

namespace {
// Naming an inherited member through C yields a pointer to member of Joint, so each is cast to one
// of C.
template <class C>
void JointFields(FieldBuilder<C>& f) {
  f.Field("connectedBody", static_cast<Ref<Rigidbody> C::*>(&C::connectedBody));
  f.Field("anchor", static_cast<Vector3 C::*>(&C::anchor));
  f.Field("connectedAnchor", static_cast<Vector3 C::*>(&C::connectedAnchor));
  f.Field("autoConfigureConnectedAnchor", static_cast<bool C::*>(&C::autoConfigureConnectedAnchor));
  f.Field("breakForce", static_cast<float C::*>(&C::breakForce));
  f.Field("breakTorque", static_cast<float C::*>(&C::breakTorque));
  f.Field("enableCollision", static_cast<bool C::*>(&C::enableCollision));
}

Registration<HingeJoint> hingeReg("HingeJoint", [](auto& f) {
  JointFields(f);
  f.Field("useLimits", &HingeJoint::useLimits);
  f.Field("limits", &HingeJoint::limits);
  f.Field("useMotor", &HingeJoint::useMotor);
  f.Field("motor", &HingeJoint::motor);
});
Registration<FixedJoint> fixedReg("FixedJoint", [](auto& f) { JointFields(f); });

// World points of the two anchors: this object's, and the connected body's.
void Anchors(const Joint& j, b2Vec2& own, b2Vec2& connected) {
  own = ToB2(j.transform().TransformPoint(j.anchor));
  if (j.autoConfigureConnectedAnchor) {
    // Both anchors share one world point, so the joint starts unstretched and connectedAnchor is
    // ignored.
    connected = own;
  } else if (Rigidbody* cb = j.connectedBody.get()) {
    connected = ToB2(cb->transform().TransformPoint(j.connectedAnchor));
  } else {
    connected = ToB2(j.connectedAnchor);
  }
}
}  // namespace

void Joint::OnEnable() { runtime().GetSystem<PhysicsWorld>().Register(*this); }

void Joint::OnDisable() {
  if (world_) world_->Unregister(*this);
}

void Joint::Release() {
  if (world_) {
    world_->Unregister(*this);
  }
  runtime().Destroy(*this);
}

// Connected body first: the angle and limits are this body's relative to it.
void Joint::Define(b2Body* own, b2Body* other) {
  b2Vec2 ownAnchor, connectedAnchor;
  Anchors(*this, ownAnchor, connectedAnchor);
  frame_.bodyA = other;
  frame_.bodyB = own;
  // Kept in each body's own coordinates, so a joint made again after the bodies have moved still
  // grips the same spots.
  frame_.localAnchorA = FromB2(other->GetLocalPoint(connectedAnchor));
  frame_.localAnchorB = FromB2(own->GetLocalPoint(ownAnchor));
  // This pose counts as zero: with own at 30 degrees and other at 10, the reference is 20 degrees,
  // held in radians.
  frame_.referenceAngle = own->GetAngle() - other->GetAngle();
  frame_.collideConnected = enableCollision;
  made_ = true;
}

// A template because Box2D's joint definitions each declare their own anchors and reference angle;
// their common base lacks them.
template <class Def>
void Joint::FillFrame(Def& def) const {
  const Frame& f = frame_;
  def.bodyA = f.bodyA;
  def.bodyB = f.bodyB;
  def.localAnchorA = ToB2(f.localAnchorA);
  def.localAnchorB = ToB2(f.localAnchorB);
  def.referenceAngle = f.referenceAngle;
  def.collideConnected = f.collideConnected;
}

void HingeJoint::Define(b2Body* own, b2Body* other) {
  Joint::Define(own, other);
  settings_.enableLimit = useLimits;
  // Box2D wants lower <= upper, so swapped limits are sorted: min 45 and max -45 give about -0.785
  // to 0.785.
  settings_.lowerAngle = std::min(limits.min, limits.max) * kDeg2Rad;
  settings_.upperAngle = std::max(limits.min, limits.max) * kDeg2Rad;
  settings_.enableMotor = useMotor;
  settings_.motorSpeed = motor.targetVelocity * kDeg2Rad;
  settings_.maxMotorTorque = motor.force;
}

b2Joint* HingeJoint::Create(PhysicsWorld& world) const {
  b2RevoluteJointDef def;
  FillFrame(def);
  def.enableLimit = settings_.enableLimit;
  def.lowerAngle = settings_.lowerAngle;
  def.upperAngle = settings_.upperAngle;
  def.enableMotor = settings_.enableMotor;
  def.motorSpeed = settings_.motorSpeed;
  def.maxMotorTorque = settings_.maxMotorTorque;
  return world.box2d().CreateJoint(&def);
}

// As Box2D's revolute joint reckons it, in or out of its world.
float HingeJoint::angle() const {
  // The bodies in frame_ are null until Define has run.
  if (!made_) return 0.0f;
  world_->CatchUp(frame_.bodyA);
  world_->CatchUp(frame_.bodyB);
  // Worked out from the bodies, so joint_ may be null. With own at 50 degrees, other at 10 and a
  // reference of 20, the result is 20.
  return (frame_.bodyB->GetAngle() - frame_.bodyA->GetAngle() - frame_.referenceAngle) * kRad2Deg;
}

b2Joint* FixedJoint::Create(PhysicsWorld& world) const {
  b2WeldJointDef def;
  FillFrame(def);
  return world.box2d().CreateJoint(&def);
}

}  // namespace engine
