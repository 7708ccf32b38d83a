// Bodies held still on every axis that a step would leave exactly as they
// are rest out of Box2D's steps (parked) until something they depend on may
// have changed; see PhysicsWorld's header.
#include "engine/physics/box2d_glue.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {
constexpr RigidbodyConstraints kHeldStill = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionY |
                                            RigidbodyConstraints::FreezeRotationZ;
}  // namespace

// The test runs before and after a step, so its conditions must hold both times. A body that may
// sleep is turned away, as is one with a joint. Box2D's contact list also holds pairs whose
// bounding boxes merely overlap, so a non-static body close by is enough to refuse; sensor
// contacts don't count.
bool PhysicsWorld::Parkable(const Rigidbody& rb) {
  const b2Body* b = rb.body_;
  if (!b || b->GetType() != b2_dynamicBody || !b->IsEnabled() || b->IsBullet() || b->IsSleepingAllowed() ||
      !HasAll(rb.constraints, kHeldStill) || b->GetJointList()) {
    return false;
  }
  for (const b2ContactEdge* ce = b->GetContactList(); ce; ce = ce->next) {
    bool sensor = ce->contact->GetFixtureA()->IsSensor() || ce->contact->GetFixtureB()->IsSensor();
    if (!sensor && ce->other->GetType() != b2_staticBody) return false;
  }
  return true;
}

// Its contacts as they are before the step, with the impulses Box2D starts from.
void PhysicsWorld::RecordHeld(Rigidbody& rb) {
  const b2Body* b = rb.body_;
  // The records of several bodies share one array. A body with two contacts that starts at index 5
  // fills 5 and 6, and its end mark is at 7.
  rb.heldFirst_ = static_cast<int32_t>(heldContacts_.size());
  rb.heldAngle_ = b->GetAngle();
  parking_.push_back(&rb);
  for (const b2ContactEdge* ce = b->GetContactList(); ce; ce = ce->next) {
    const b2Manifold* m = ce->contact->GetManifold();
    HeldContact h{ce->contact, ce->contact->IsTouching(), m->pointCount, {}, {}};
    for (int32_t i = 0; i < m->pointCount; ++i) {
      h.ids[i] = m->points[i].id.key;
      h.impulses[2 * i] = m->points[i].normalImpulse;
      h.impulses[2 * i + 1] = m->points[i].tangentImpulse;
    }
    heldContacts_.push_back(h);
  }
  heldContacts_.push_back({});  // the end of its contacts
}

// Comparisons are exact, without tolerance: a contact that changed its place in the list or an
// impulse that is still converging counts as a change.
bool PhysicsWorld::StepLeftAsItWas(const Rigidbody& rb) const {
  const b2Body* b = rb.body_;
  b2Vec2 p = b->GetPosition(), v = b->GetLinearVelocity();
  if (!b->IsAwake() || !Parkable(rb) || b->GetAngle() != rb.heldAngle_ || b->GetAngularVelocity() != 0 || v.x != 0 ||
      v.y != 0 || p.x != rb.pinnedPosition_.x || p.y != rb.pinnedPosition_.y) {
    return false;
  }
  // heldFirst_ must not be negative here: the -1 set by FellAsleep would become a huge index.
  size_t i = static_cast<size_t>(rb.heldFirst_);
  for (const b2ContactEdge* ce = b->GetContactList(); ce; ce = ce->next, ++i) {
    const HeldContact& h = heldContacts_[i];
    const b2Manifold* m = ce->contact->GetManifold();
    if (h.contact != ce->contact || h.touching != ce->contact->IsTouching() || h.points != m->pointCount) return false;
    for (int32_t k = 0; k < m->pointCount; ++k) {
      if (h.ids[k] != m->points[k].id.key || h.impulses[2 * k] != m->points[k].normalImpulse ||
          h.impulses[2 * k + 1] != m->points[k].tangentImpulse) {
        return false;
      }
    }
  }
  // The end mark's null contact catches both differences in length: a longer list fails against it
  // inside the loop, a shorter one stops before reaching it.
  return heldContacts_[i].contact == nullptr;
}

// The key depends on contact order and on fixture addresses, so it is meaningful only within one
// run. No contacts give 0.
uint32_t PhysicsWorld::ContactsKey(const b2Body& b) {
  uint64_t key = 0;
  for (const b2ContactEdge* ce = b.GetContactList(); ce; ce = ce->next) {
    auto a = reinterpret_cast<uintptr_t>(ce->contact->GetFixtureA());
    auto c = reinterpret_cast<uintptr_t>(ce->contact->GetFixtureB());
    key = key * 1000003u + (a ^ (c << 1));
  }
  return static_cast<uint32_t>(key ^ (key >> 32));
}

// The body must not be parked already, or parked_ would count it twice.
void PhysicsWorld::Park(Rigidbody& rb) {
  rb.parked_ = true;
  rb.parkedContacts_ = ContactsKey(*rb.body_);
  rb.body_->SetAwake(false);
  ++parked_;
}

void PhysicsWorld::Unpark(Rigidbody& rb) {
  rb.parked_ = false;
  --parked_;
  rb.body_->SetAwake(true);
}

void PhysicsWorld::WorldEdited() {
  contactsEdited_ = true;
  jointsQuiet_ = false;
  // The flags above are set even when nothing is parked.
  if (parked_ == 0) return;
  for (Rigidbody* rb : bodies_) {
    if (rb->parked_) Unpark(*rb);
  }
}

void PhysicsWorld::FellAsleep(Rigidbody& rb) {
  // Unpark would wake the body, so its own mark is cleared by hand.
  if (rb.parked_) {
    rb.parked_ = false;
    --parked_;
  }
  if (!rb.body_) return;
  for (b2ContactEdge* ce = rb.body_->GetContactList(); ce; ce = ce->next) {
    auto* other = reinterpret_cast<Rigidbody*>(ce->other->GetUserData().pointer);
    if (!other) continue;
    if (other->parked_) Unpark(*other);
    other->heldFirst_ = -1;  // not parked after this step
  }
}

}  // namespace engine
