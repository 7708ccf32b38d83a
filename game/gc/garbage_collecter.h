#pragma once
// A catch zone (below or around a level): whatever touches it is switched off
// at once and filed under the zone's object.
#include "engine/component.h"

class GarbageCollecter : public engine::Component {
 public:
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Catch(engine::GameObject& other);
};
