#pragma once
// Conversions between the engine's types and Box2D's, for the physics sources only.
#include <box2d/box2d.h>

#include <cmath>

#include "engine/math.h"
#include "engine/physics/physics_world.h"

namespace engine {

class Collider;
class Joint;

// Box2D asserts on non-finite values and loses all precision far out: what
// the game hands it stays within this distance of the origin.
constexpr float kPhysicsLimit = 1e6f;
inline bool Usable(float v, float limit = kPhysicsLimit) { return std::fabs(v) <= limit; }  // false for NaN
inline bool Usable(Vector2 v) { return Usable(v.x) && Usable(v.y); }

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline b2Vec2 ToB2(Vector3 v) { return {v.x, v.y}; }
inline Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }
inline Collider* ColliderOf(const b2Fixture* f) {
  return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// A solid shape pair's manifold and body poses as a step left them.
struct PhysicsWorld::Touch {
  b2Manifold manifold;
  b2Transform xfA, xfB;
  float radiusA, radiusB;
  bool flip;  // its fixture A belongs to the pair's b
};

}  // namespace engine
