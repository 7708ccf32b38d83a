#pragma once
// Rigidbody: makes its object, and the colliders on it and below it, one body
// moved by the physics world. Designer fields are read by the world before
// each step (and before any call below), so setting them takes effect at once;
// they are Watched, so the world looks at them only once one was set.
#include <vector>

#include "engine/component.h"
#include "engine/physics/physics_types.h"
#include "engine/watched.h"

class b2Body;

namespace engine {

class PhysicsWorld;

class Rigidbody : public Component {
 public:
  Watched<float> mass = 1.0f;
  Watched<float> drag = 0.0f;  // linear damping
  Watched<float> angularDrag = 0.05f;
  Watched<bool> useGravity = true;
  Watched<bool> isKinematic = false;  // moved only by the game; pushes dynamic bodies
  // Off: the body keeps its place, shapes and joints but is out of the world's
  // broad phase: it touches nothing, queries miss it and a step costs it nothing.
  Watched<bool> simulated = true;
  Watched<RigidbodyConstraints> constraints = RigidbodyConstraints::None;
  Watched<CollisionDetectionMode> collisionDetectionMode = CollisionDetectionMode::Discrete;

  Vector3 velocity() const;
  void SetVelocity(Vector3 v);
  Vector3 angularVelocity() const;  // radians per second; only z turns
  void SetAngularVelocity(Vector3 w);
  Vector3 position() const;         // the body's, as of the last step or move
  Vector3 worldCenterOfMass() const;

  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  // A push away from centre, falling off linearly to nothing at radius (radius 0:
  // full force at any distance). upwardsModifier lowers the apparent centre so
  // the push lifts. Bodies outside the radius are left alone.
  void AddExplosionForce(float force, Vector3 centre, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  b2Body* Body() const;  // built and up to date, or null while not simulated

  PhysicsWorld* world_ = nullptr;  // set while registered
  b2Body* body_ = nullptr;
  std::vector<Collider*> colliders_;  // attached to this body
  int depth_ = 0;                     // in the object tree: parents sync first
  uint8_t inViews_ = 0;               // a bit for each of the world's query views that takes it
  bool massDirty_ = true;
  // What was last applied to the body, to notice field changes.
  struct Applied {
    float mass = -1, drag = -1, angularDrag = -1;
    bool useGravity = false, isKinematic = false, simulated = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    CollisionDetectionMode mode = CollisionDetectionMode::Discrete;
    bool valid = false;
  } applied_;
  Vector2 syncedPosition_;  // transform pose after the last sync
  float syncedAngle_ = 0;   // degrees about z
  uint32_t seenPose_ = 0;   // the transform's pose version at the last sync
  Vector2 pinnedPosition_;  // frozen axes are held here through a step
  Vector2 preStepVelocity_;
  bool awakeBeforeStep_ = false;
};

}  // namespace engine
