#include "game/events/event_trigger_3d.h"

#include "engine/component_registry.h"
#include "engine/game_object.h"

// The engine tells every component on a body's object about contacts of the
// body's child colliders too; a relay answers only for the colliders on its own object.
static bool OwnContact(const EventTrigger3D& relay, const engine::Collider& other) {
  for (auto& c : relay.gameObject().components()) {
    auto* own = dynamic_cast<engine::Collider*>(c.get());
    if (own && own->isTrigger && own != &other) return true;
  }
  return false;
}

void EventTrigger3D::OnTriggerEnter(engine::Collider& other) {
  if (!OnEnter.empty() && OwnContact(*this, other)) OnEnter.Invoke(other);
}

void EventTrigger3D::OnTriggerStay(engine::Collider& other) {
  if (!OnStay.empty() && OwnContact(*this, other)) OnStay.Invoke(other);
}

void EventTrigger3D::OnTriggerExit(engine::Collider& other) {
  if (!OnExit.empty() && OwnContact(*this, other)) OnExit.Invoke(other);
}

static engine::Registration<EventTrigger3D> eventTrigger3DReg("EventTrigger3D", [](auto& f) {
  f.Field("OnEnter", &EventTrigger3D::OnEnter);
  f.Field("OnStay", &EventTrigger3D::OnStay);
  f.Field("OnExit", &EventTrigger3D::OnExit);
});
