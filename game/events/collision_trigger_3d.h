#pragma once
// A contact relay on a body: each engine collision callback (enter, stay once
// per physics step, exit) runs the matching event list of calls set up in
// content, with the other body's collider, so anything a trigger zone can
// call (a door's switch, a weight's rope) a solid button can call too.
#include "engine/component.h"
#include "engine/event_list.h"
#include "engine/physics/collider.h"

class CollisionTrigger3D : public engine::Component {
 public:
  engine::EventList<engine::Collider&> OnEnter;
  engine::EventList<engine::Collider&> OnStay;
  engine::EventList<engine::Collider&> OnExit;

  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionStay(const engine::Collision& collision) override;
  void OnCollisionExit(const engine::Collision& collision) override;
};
