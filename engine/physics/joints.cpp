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

namespace {
// Connected body first: the angle and limits are this body's relative to it.
template <class Def>
void Connect(Def& def, const Joint& joint, b2Body* body, b2Body* other) {
  b2Vec2 ownAnchor, connectedAnchor;
  Anchors(joint, ownAnchor, connectedAnchor);
  def.bodyA = other;
  def.bodyB = body;
  def.localAnchorA = other->GetLocalPoint(connectedAnchor);
  def.localAnchorB = body->GetLocalPoint(ownAnchor);
  def.referenceAngle = body->GetAngle() - other->GetAngle();
  def.collideConnected = joint.enableCollision;
}
}  // namespace

b2Joint* HingeJoint::Make(PhysicsWorld& world, b2Body* body, b2Body* other) {
  b2RevoluteJointDef def;
  Connect(def, *this, body, other);
  def.enableLimit = useLimits;
  def.lowerAngle = std::min(limits.min, limits.max) * kDeg2Rad;
  def.upperAngle = std::max(limits.min, limits.max) * kDeg2Rad;
  def.enableMotor = useMotor;
  def.motorSpeed = motor.targetVelocity * kDeg2Rad;
  def.maxMotorTorque = motor.force;
  return world.box2d().CreateJoint(&def);
}

float HingeJoint::angle() const {
  auto* j = static_cast<b2RevoluteJoint*>(joint_);
  return j ? j->GetJointAngle() * kRad2Deg : 0.0f;
}

b2Joint* FixedJoint::Make(PhysicsWorld& world, b2Body* body, b2Body* other) {
  b2WeldJointDef def;
  Connect(def, *this, body, other);
  return world.box2d().CreateJoint(&def);
}

}  // namespace engine
