/*
 * Runs a content-defined list of calls when triggered, either directly or by a named clip event.
 * Awake hooks the component to whichever animation players share its object, and both routes end
 * in the same method.
 */
#include "game/events/generic_event_trigger.h"

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/component_registry.h"
#include "engine/game_object.h"

void GenericEventTrigger::Awake() {
  // The handler keeps a checked reference instead of a raw this, because the animation component
  // stores it and may call it when this component is gone; the call then does nothing.
  engine::Ref<GenericEventTrigger> self = ref<GenericEventTrigger>();
  auto relay = [self] {
    if (self) self.get()->TriggerEvent();
  };
  if (auto clips = gameObject().GetComponent<engine::Animation>()) clips->SetEventHandler(kClipEvent, relay);
  if (auto machine = gameObject().GetComponent<engine::Animator>()) machine->SetEventHandler(kClipEvent, relay);
}

void GenericEventTrigger::TriggerEvent() {
  if (!OnEventTrigger.empty()) OnEventTrigger.Invoke();
}

static engine::Registration<GenericEventTrigger> genericEventTriggerReg("GenericEventTrigger", [](auto& f) {
  f.Field("OnEventTrigger", &GenericEventTrigger::OnEventTrigger);
  f.Method("TriggerEvent", &GenericEventTrigger::TriggerEvent);
});
