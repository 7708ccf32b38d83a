#pragma once
// Joints between the body on this object and connectedBody (or the world when
// it is empty). Fields are read when the joint is made, on enable; a joint
// whose reaction exceeds breakForce or breakTorque breaks after the step: it
// calls onBreak and is destroyed, as Release() does at once.
//
// A made joint is in Box2D's world only while Box2D could solve it: while one
// of the bodies joined to it (through it or other joints) is dynamic and
// simulated, or touches a body that is. Between bodies the game moves
// (kinematic limbs, the ground) it can do nothing, and its reaction is zero.
// It goes back in before the step, made again from what it was first made of.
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

  bool isJoined() const { return made_; }
  // Lets the bodies go and removes this joint.
  void Release();

  void OnEnable() override;
  void OnDisable() override;

 protected:
  friend class PhysicsWorld;
  // What the Box2D joint is made of, fixed from the bodies' poses and the
  // fields when the joint is first made; every later Box2D joint comes from it.
  struct Frame {
    b2Body* bodyA = nullptr;  // the connected body (or the world's ground)
    b2Body* bodyB = nullptr;  // this object's
    Vector2 localAnchorA, localAnchorB;
    float referenceAngle = 0;
    bool collideConnected = false;
  };
  // Fixes frame_ (and a subclass's own settings) for the two bodies.
  virtual void Define(b2Body* own, b2Body* other);
  // A Box2D joint from what Define fixed.
  virtual b2Joint* Create(PhysicsWorld& world) const = 0;
  template <class Def>
  void FillFrame(Def& def) const;  // a Box2D definition's part from frame_
  bool Joins(const b2Body* b) const { return made_ && (frame_.bodyA == b || frame_.bodyB == b); }

  Frame frame_;
  bool made_ = false;         // frame_ is fixed
  b2Joint* joint_ = nullptr;  // in Box2D's world
  uint32_t group_ = 0;        // joints sharing bodies share it
  PhysicsWorld* world_ = nullptr;

 private:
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
  void Define(b2Body* own, b2Body* other) override;
  b2Joint* Create(PhysicsWorld& world) const override;

 private:
  struct Settings {  // as Box2D takes them, read when the joint is made
    bool enableLimit = false;
    float lowerAngle = 0, upperAngle = 0;  // radians
    bool enableMotor = false;
    float motorSpeed = 0, maxMotorTorque = 0;
  } settings_;
};

// Holds the two bodies in their pose at the time it was made.
class FixedJoint : public Joint {
 protected:
  b2Joint* Create(PhysicsWorld& world) const override;
};

}  // namespace engine
