#pragma once
// A wooden crate: the web hooks it and the hero reels it in; rammed, it flies
// at the nearest living enemy in reach (through walls while that enemy lives)
// or along the hero's direction, and bursts on what it meets, maybe dropping
// cash. Pushed and broken are final.
#include <array>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ref.h"
#include "game/environment/roles.h"

class Enemy;

class Crate : public engine::Component, public IHookable, public IPushable, public ILevelObject {
 public:
  engine::Ref<engine::Collider> _collider;
  engine::Ref<engine::Rigidbody> _rigidbody;
  std::vector<engine::Ref<engine::Rigidbody>> parts;
  engine::Ref<engine::AudioSource> breakSound;
  engine::Ref<engine::GameObject> pfx;
  float lootDropChance = 0.5f;
  float enemyCheckRadius = 3;
  engine::LayerMask enemyLayerMask = engine::kAllLayers;
  engine::Ref<engine::GameObject> tutorialItem;

  bool IsPushed() const { return isPushed_; }
  bool IsBroken() const { return isBroken_; }
  const char* Kind() const override { return "crate"; }
  bool HasActed() const override { return isPushed_ || isBroken_; }
  engine::Vector3 PushDirection() const { return pushDirection_; }
  Enemy* EnemyToHit() const;

  void Hooked() override;
  void Push(engine::Vector3 direction) override;
  Enemy* FindEnemyToHit();
  void Break();

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  void OnContact(engine::GameObject& other, const engine::Collider* collider, bool isTrigger);
  void NoteRestingWalls();
  bool AimsAtLivingEnemy() const;
  void TraceState(const char* state);

  // The enemy search sees at most this many colliders.
  std::array<engine::Collider*, 5> enemyCollidersHit_{};
  // The walls the crate rested against when pushed; flying off them is no crash.
  std::vector<engine::Collider*> restingOn_;
  engine::Ref<Enemy> enemyToHit_;
  engine::Vector3 pushDirection_;
  bool isPushed_ = false;
  bool isBroken_ = false;
};
