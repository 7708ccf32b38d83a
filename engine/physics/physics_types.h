#pragma once
// Plain value types of the physics layer: force modes, body constraints, the
// trigger rule of queries, layer masks, hit and contact records.
#include <array>
#include <cstdint>
#include <limits>
#include <span>

#include "engine/field_types.h"
#include "engine/math.h"

namespace engine {

class Collider;
class Rigidbody;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
template <>
struct EnumNames<ForceMode> {
  static constexpr std::array names{"Force", "Acceleration", "Impulse", "VelocityChange"};
};

enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };
template <>
struct EnumNames<CollisionDetectionMode> {
  static constexpr std::array names{"Discrete", "Continuous", "ContinuousDynamic", "ContinuousSpeculative"};
};

// Whether queries see trigger colliders; UseGlobal follows Physics::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };
template <>
struct EnumNames<QueryTriggerInteraction> {
  static constexpr std::array names{"UseGlobal", "Ignore", "Collide"};
};

// Axes a body may not move or turn on, as flags. The level plane only moves on
// x and y and turns about z; the other flags are accepted and have nothing to hold.
enum class RigidbodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
  return static_cast<RigidbodyConstraints>(~static_cast<uint32_t>(a) & 126u);
}
constexpr bool HasAll(RigidbodyConstraints set, RigidbodyConstraints flags) { return (set & flags) == flags; }

// Content writes constraints as a number, a flag name, or a list of flag names.
template <>
struct FieldCodec<RigidbodyConstraints> {
  static const char* Name() { return "constraints"; }
  static void Read(RigidbodyConstraints& v, const Json& j, LoadContext&);
  static Json Write(RigidbodyConstraints v, SaveContext&);
};

// Layer masks: bit n stands for layer n.
using LayerMask = int32_t;
constexpr LayerMask kAllLayers = -1;
constexpr LayerMask kDefaultRaycastLayers = ~(1 << 2);  // all but the ignore-raycast layer
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Joints with this break force or torque never break (finite, so content can write it).
constexpr float kUnbreakable = std::numeric_limits<float>::max();

// The first thing a ray or sphere cast met. Refs, so a hit kept in a field reads
// as empty once what it names is destroyed. transform is the rigid body's when
// the collider has one, else the collider's own.
struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;
  Ref<Transform> transform;
};

// One point of a solid contact; normal points away from the other collider.
struct ContactPoint {
  Vector3 point;
  Vector3 normal;
  float separation = 0;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// What a collision callback receives, about the other side. Pointers are valid
// for the duration of the call; keep Refs if more is needed.
struct Collision {
  Collider* collider = nullptr;     // the other collider
  Rigidbody* rigidbody = nullptr;   // its body, or null for a static collider
  GameObject* gameObject = nullptr; // the other collider's object
  Transform* transform = nullptr;   // the other body's transform, else the collider's
  Vector3 relativeVelocity;         // the other's velocity minus this one's, before the step
  std::span<const ContactPoint> contacts;  // empty on exit

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
};

// An axis-aligned box in the world (z: the object's depth, no extent).
struct Bounds {
  Vector3 center;
  Vector3 extents;
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  Vector3 size() const { return extents * 2.0f; }
  bool Contains(Vector3 p) const {
    return p.x >= center.x - extents.x && p.x <= center.x + extents.x && p.y >= center.y - extents.y &&
           p.y <= center.y + extents.y;
  }
};

}  // namespace engine
