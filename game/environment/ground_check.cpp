/*
 * Decides whether an object stands on ground by overlapping a sphere with the colliders around it.
 * Awake sizes the result buffer, and each probe refills it and looks among the hits for one whose
 * object has the ground role.
 */
#include "game/environment/ground_check.h"

#include <algorithm>
#include <span>

#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/physics/physics.h"
#include "engine/transform.h"
#include "game/environment/ground.h"

// A negative budget becomes an empty buffer instead of a huge unsigned size. Changing the budget
// after this point has no effect, as nothing resizes the buffer later.
void GroundCheck::Awake() { colliders.assign(static_cast<size_t>(std::max(0, spherecastBudget)), nullptr); }

void GroundCheck::Probe() {
  int n = engine::Physics::OverlapSphereNonAlloc(transform().position() + offset, radius,
                                                 std::span<engine::Collider*>(colliders), layerMask);
  isGrounded = false;
  // One ground hit is enough, so the search stops there; with no hits the flag stays false.
  for (int i = 0; i < n && !isGrounded; ++i) {
    isGrounded = colliders[static_cast<size_t>(i)]->gameObject().FindRole<IGround>() != nullptr;
  }
}

static engine::Registration<GroundCheck> groundCheckReg("GroundCheck", [](auto& f) {
  f.Field("spherecastBudget", &GroundCheck::spherecastBudget);
  f.Field("radius", &GroundCheck::radius);
  f.Field("offset", &GroundCheck::offset);
  f.Field("layerMask", &GroundCheck::layerMask);
});
