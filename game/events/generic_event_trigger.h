#pragma once
// A relay without arguments: TriggerEvent runs OnEventTrigger, the calls set
// up in content. Other event lists may call TriggerEvent, and so may the clip
// events named "TriggerEvent" of an Animation or Animator on the same object
// (a door's opening clip that rings a bell at its end).
#include "engine/component.h"
#include "engine/event_list.h"

class GenericEventTrigger : public engine::Component {
 public:
  static constexpr const char* kClipEvent = "TriggerEvent";
  engine::EventList<> OnEventTrigger;

  void TriggerEvent();

  void Awake() override;
};
