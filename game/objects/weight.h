#pragma once
// A weight hanging on a rope over the enemies. When the hero touches the rope
// (its trigger relay calls OnTrapTriggered) the rope tears and the weight
// falls: every enemy it passes dies, barrels and breakable walls it meets
// burst, and it stops on the first Floor it reaches. Its collider is a
// trigger, so it passes through everything on the way down; it reacts the
// same way while it still hangs.
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ref.h"
#include "game/environment/roles.h"

class Weight : public engine::Component, public ILevelObject {
 public:
  engine::Ref<engine::Rigidbody> _rigidbody;
  engine::Ref<engine::Collider> _collider;
  engine::Ref<engine::Animator> ropeAnimator;
  engine::Ref<engine::AudioSource> ropeTearSfx;
  engine::Ref<engine::GameObject> ropeTrigger;

  static constexpr const char* kLandedTrigger = "play";

  bool IsDropped() const { return isDropped_; }
  bool IsLanded() const { return isLanded_; }
  const char* Kind() const override { return "weight"; }
  bool HasActed() const override { return isDropped_; }
  void OnTrapTriggered(engine::Collider& other);

  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Land(const engine::Collider& floor);
  bool isDropped_ = false;
  bool isLanded_ = false;
};
