#include "game/events/event_trigger_3d.h"

#include "engine/component_registry.h"
#include "engine/game_object.h"

// The engine tells every component on a body's object about contacts of the
// body's child colliders too; a relay answers only for the colliders on its own object.
bool EventTrigger3D::OwnContact(const engine::Collider& other) {
  const engine::GameObject& go = gameObject();
  if (!ownKnown_ || ownVersion_ != go.componentsVersion()) {
    ownKnown_ = true;
    ownVersion_ = go.componentsVersion();
    ownColliders_.clear();
    for (auto& c : go.components()) {
      if (auto* own = dynamic_cast<engine::Collider*>(c.get())) ownColliders_.push_back(own);
    }
  }
  for (engine::Collider* own : ownColliders_) {
    if (own->isTrigger && own != &other) return true;
  }
  return false;
}

void EventTrigger3D::Awake() { ownColliders_.reserve(4); }  // a zone has one or two: no growing in play

void EventTrigger3D::OnTriggerEnter(engine::Collider& other) {
  if (!OnEnter.empty() && OwnContact(other)) OnEnter.Invoke(other);
}

void EventTrigger3D::OnTriggerStay(engine::Collider& other) {
  if (!OnStay.empty() && OwnContact(other)) OnStay.Invoke(other);
}

void EventTrigger3D::OnTriggerExit(engine::Collider& other) {
  if (!OnExit.empty() && OwnContact(other)) OnExit.Invoke(other);
}

static engine::Registration<EventTrigger3D> eventTrigger3DReg("EventTrigger3D", [](auto& f) {
  f.Field("OnEnter", &EventTrigger3D::OnEnter);
  f.Field("OnStay", &EventTrigger3D::OnStay);
  f.Field("OnExit", &EventTrigger3D::OnExit);
});
