#pragma once
// Joints between the body on this object and connectedBody (or the world when
// it is empty). Fields are read when the joint is made, on enable; a joint
// whose reaction exceeds breakForce or breakTorque breaks after the step: it
// calls onBreak and is destroyed, as Release() does at once.
#include <functional>

#include "engine/component.h"
#include "engine/physics/physics_types.h"

class b2Body;
class b2Joint;

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Joint : public Component {
 public:
  Ref<Rigidbody> connectedBody;
  Vector3 anchor;                 // local to this object
  Vector3 connectedAnchor;        // local to the connected body (world without one)
  bool autoConfigureConnectedAnchor = true;
  float breakForce = kUnbreakable;
  float breakTorque = kUnbreakable;
  bool enableCollision = false;   // may the two bodies touch each other
  std::function<void(float breakForce)> onBreak;

  bool isJoined() const { return joint_ != nullptr; }
  // Lets the bodies go and removes this joint.
  void Release();

  void OnEnable() override;
  void OnDisable() override;

 protected:
  friend class PhysicsWorld;
  virtual b2Joint* Make(PhysicsWorld& world, b2Body* own, b2Body* other) = 0;
  b2Joint* joint_ = nullptr;

 private:
  PhysicsWorld* world_ = nullptr;
  bool reportedMissingBody_ = false;
};

struct JointLimits {
  float min = 0, max = 0;  // degrees, this body relative to the connected one
  static void Describe(StructBuilder<JointLimits>& s);
};

struct JointMotor {
  float targetVelocity = 0;  // degrees per second
  float force = 0;           // largest torque it may use
  static void Describe(StructBuilder<JointMotor>& s);
};

// Turns about z through the anchor (rag-doll limbs).
class HingeJoint : public Joint {
 public:
  bool useLimits = false;
  JointLimits limits;
  bool useMotor = false;
  JointMotor motor;

  float angle() const;  // degrees, this body relative to the connected one

 protected:
  b2Joint* Make(PhysicsWorld& world, b2Body* own, b2Body* other) override;
};

// Holds the two bodies in their pose at the time it was made.
class FixedJoint : public Joint {
 protected:
  b2Joint* Make(PhysicsWorld& world, b2Body* own, b2Body* other) override;
};

}  // namespace engine
