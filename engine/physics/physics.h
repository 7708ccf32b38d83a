#pragma once
// Physics in the level plane, on Box2D: x right, y up; z is never simulated.
//
//   auto& crate = rt.CreateObject("Crate");
//   crate.AddComponent<BoxCollider>().size = {1, 1, 1};
//   auto& body = crate.AddComponent<Rigidbody>();       // without one: a static collider
//   body.AddForce({0, 5, 0}, ForceMode::Impulse);
//
//   RaycastHit hit;
//   if (Physics::Raycast(origin, direction, hit, 100, wallMask, QueryTriggerInteraction::Ignore)) ...
//   std::array<Collider*, 5> near;
//   int n = Physics::OverlapSphereNonAlloc(position, 3, near, enemyMask);
//
// - A Rigidbody makes one body of the colliders on its object and below it
//   (down to the next Rigidbody). Colliders scale with their object's scale.
// - Fields (shape sizes, mass, isKinematic, constraints...) may be set at any
//   time: the world reads them before each step and before each call that needs
//   them (a query looks at every body's and collider's; a body call at its own).
// - The game may move any object by its transform. Bodies follow: a body moved
//   so is woken and keeps making contacts; one held on x or y never sleeps.
//   Frozen axes are held by the world after each step, so a fully frozen body
//   moved by position still touches walls and enemies.
// - Contact hooks (OnCollision*/OnTrigger* of every enabled component on both
//   objects, and on the body's object when a child collider touches) run after
//   the step, enter once, stay once per step, exit once. A collider that is
//   disabled or destroyed while touching leaves without exit calls.
// - Layers: Physics::IgnoreLayerCollision(a, b) keeps two layers apart, and
//   Physics::IgnoreCollision(a, b) two colliders (while both stay enabled). Queries
//   take a layer mask and a trigger rule and allocate nothing; ray and sphere
//   casts skip layer 2 (kIgnoreRaycastLayer) unless the mask names it. A cast
//   ignores colliders it starts inside. Sphere casts and overlaps see polygons
//   with Box2D's 0.01 skin.
// - Joints: HingeJoint (turns about z, limits, motor) and FixedJoint; both may
//   break under breakForce/breakTorque or be let go with Release().
#include <span>

#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"

namespace engine {

struct Physics {
  // The current runtime's world.
  static PhysicsWorld& world();

  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                      LayerMask layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
    return world().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
  }
  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                      LayerMask layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
    RaycastHit hit;
    return world().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
  }
  // The first collider a circle of radius meets moving from origin along direction.
  static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                         LayerMask layerMask = kDefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
    return world().SphereCast(origin, radius, direction, hit, maxDistance, layerMask, triggers);
  }
  // Colliders touching the circle, into results; returns how many (at most its size).
  static int OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Collider*> results,
                                   LayerMask layerMask = kAllLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
    return world().OverlapSphere(position, radius, results, layerMask, triggers);
  }

  // Whether a simulated dynamic body has a shape on a layer in layerMask whose
  // broad-phase box (its bounds grown by Box2D's margin and its last motion)
  // meets the box from lower to upper. A yes may be a body a little way off;
  // a no is sure. Cheaper than an overlap: no shape is tested exactly.
  static bool MovingBodyNear(Vector2 lower, Vector2 upper, LayerMask layerMask,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
    return world().MovingBodyNear(lower, upper, layerMask, triggers);
  }
  // The farthest a body moves in one step, however fast it goes.
  static float maxStepTranslation();
  static void IgnoreLayerCollision(int a, int b, bool ignore = true) { world().IgnoreLayerCollision(a, b, ignore); }
  static bool GetIgnoreLayerCollision(int a, int b) { return world().GetIgnoreLayerCollision(a, b); }
  static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true) { world().IgnoreCollision(a, b, ignore); }
  static bool GetIgnoreCollision(const Collider& a, const Collider& b) { return world().GetIgnoreCollision(a, b); }
  static Vector3 gravity() { return world().gravity(); }
  static void SetGravity(Vector3 g) { world().SetGravity(g.xy()); }
  static bool queriesHitTriggers() { return world().queriesHitTriggers; }
  static void SetQueriesHitTriggers(bool on) { world().queriesHitTriggers = on; }
  static void SyncTransforms() { world().SyncTransforms(); }
};

}  // namespace engine
