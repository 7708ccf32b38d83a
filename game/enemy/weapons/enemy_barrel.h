#pragma once
// A breakable barrel among the enemies: the hero, a returning axe, a pushed
// crate or a falling weight breaks it, once; its pieces fly apart and fade.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ref.h"
#include "game/environment/roles.h"

// The web may catch it; it stays where it stands and the hero flies into it.
class EnemyBarrel : public engine::Component, public IHookable {
 public:
  engine::Ref<engine::Collider> _collider;
  engine::Ref<engine::Rigidbody> _rigidbody;
  std::vector<engine::Ref<engine::Rigidbody>> parts;
  engine::Ref<engine::AudioSource> breakSound;

  bool IsBroken() const { return isBroken_; }
  void Break();
  void Hooked() override {}
  bool ReelsIn() const override { return false; }

  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  bool isBroken_ = false;
};
