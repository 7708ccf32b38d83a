/*
 * Catches objects through both solid collisions and trigger contacts, which lead to the same step.
 * Caught objects are not destroyed here: they stay on, inactive, as children of the zone.
 */
#include "game/gc/garbage_collecter.h"

#include "engine/component_registry.h"
#include "engine/physics/physics.h"

void GarbageCollecter::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.gameObject) Catch(*collision.gameObject);
}

// The collider's own object is what gets caught, so touching with a child's collider takes that
// child and not its parent.
void GarbageCollecter::OnTriggerEnter(engine::Collider& other) { Catch(other.gameObject()); }

void GarbageCollecter::Catch(engine::GameObject& other) {
  other.SetActive(false);
  other.transform().SetParent(&transform(), true);
}

static engine::Registration<GarbageCollecter> garbageCollecterReg("GarbageCollecter");
