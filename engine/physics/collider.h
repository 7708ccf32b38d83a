#pragma once
// Collider: a shape in the level plane. On an object with a Rigidbody (here or
// on an ancestor) it is part of that body; without one it is static. Shapes
// scale with the object's scale; fields are read before each step. Its fields,
// and those of the shapes, are Watched: the world looks at them once one was set.
#include <vector>

#include "engine/component.h"
#include "engine/physics/physics_types.h"
#include "engine/watched.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace engine {

class PhysicsWorld;
class Rigidbody;

// Where a collider's shapes go: body-local frame of the collider's object.
struct ShapeFrame {
  Vector2 offset;      // collider object's origin in body space
  float angle = 0;     // radians, collider object relative to body
  Vector2 scale{1, 1}; // collider object's world scale (absolute)
  Vector2 ToBody(Vector2 local) const;  // scale, turn, shift
  bool operator==(const ShapeFrame&) const = default;
};

class Collider : public Component {
 public:
  Watched<bool> isTrigger = false;
  Watched<float> friction = 0.6f;
  Watched<float> bounciness = 0.0f;

  // The body this collider belongs to; null when static or not simulated.
  Rigidbody* attachedRigidbody() const;
  Bounds bounds() const;

  void OnEnable() override;
  void OnDisable() override;

  // Receives a collider's shapes in body space.
  struct ShapeSink {
    virtual void Add(const b2Shape& shape) = 0;
  };

 protected:
  virtual void MakeShapes(const ShapeFrame& frame, ShapeSink& sink) const = 0;
  // Whether the shape's own fields differ from those its shapes were last
  // built from (KeepShape notes them then): fields may change between steps.
  // They must be Watched: while no watched field changes, this is not asked.
  virtual bool ShapeChanged() const = 0;
  virtual void KeepShape() = 0;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;  // set while registered
  Rigidbody* attached_ = nullptr;
  b2Body* staticBody_ = nullptr;   // own body when no Rigidbody carries it
  std::vector<b2Fixture*> fixtures_;
  struct Surface {
    bool isTrigger = false;
    float friction = 0, bounciness = 0;
    bool operator==(const Surface&) const = default;
  };
  Surface surface() const { return {isTrigger, friction, bounciness}; }
  Surface builtSurface_;           // the fields and frame at the last build
  ShapeFrame builtFrame_;
  uint32_t seenPose_ = 0;          // the transform's pose version when last read
  int builtLayer_ = 0;
  bool dirty_ = true;
  uint32_t id_ = 0;                // stable order of contact pairs
  int ignoredPairs_ = 0;           // how many IgnoreCollision pairs name it
  Vector2 syncedPosition_;         // static body: transform pose at the last sync
  float syncedAngle_ = 0;
};

}  // namespace engine
