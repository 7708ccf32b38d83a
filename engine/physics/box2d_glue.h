#pragma once
// Conversions between the engine's types and Box2D's, for the physics sources only.
#include <box2d/box2d.h>

#include "engine/math.h"

namespace engine {

class Collider;
class Joint;

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline b2Vec2 ToB2(Vector3 v) { return {v.x, v.y}; }
inline Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }
inline Collider* ColliderOf(const b2Fixture* f) {
  return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

}  // namespace engine
