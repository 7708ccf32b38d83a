#pragma once
// A contact relay on an object with a trigger collider: each engine trigger
// callback (enter, stay once per physics step, exit) runs the matching event
// list of calls set up in content, with the other collider. An enemy's alert
// and attack zones are such relays.
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/event_list.h"
#include "engine/physics/collider.h"

class EventTrigger3D : public engine::Component {
 public:
  engine::EventList<engine::Collider&> OnEnter;
  engine::EventList<engine::Collider&> OnStay;
  engine::EventList<engine::Collider&> OnExit;

  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  bool OwnContact(const engine::Collider& other);

  // The colliders among this object's components, in their order, kept
  // until the components change (a zone answers its stay every step).
  std::vector<engine::Collider*> ownColliders_;
  bool ownKnown_ = false;
  uint32_t ownVersion_ = 0;
};
