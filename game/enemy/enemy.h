#pragma once
// One foe of a level. Any single hit kills it: its death goes out once as
// EnemyDied, then it leaves the ray-cast layer and removes itself.
#include <array>

#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/enum_names.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/transform.h"
#include "game/environment/roles.h"

enum class EnemyState { Idle = 0, Patrol = 1, Alert = 2, Attack = 3, Dead = 4, Fall = 5 };

template <>
struct engine::EnumNames<EnemyState> {
  static constexpr std::array names{"Idle", "Patrol", "Alert", "Attack", "Dead", "Fall"};
};

class Enemy : public engine::Component, public IStrikable, public IHookable {
 public:
  engine::Ref<engine::Transform> rootbone;
  engine::Ref<engine::Transform> hitPointPosition;
  float hitForceMagnitude = 25;
  float attackDelay = 3.5f;
  engine::Ref<engine::AudioSource> deathSound;  // played at death
  bool hooked = false;

  EnemyState State() const { return state_; }
  bool IsDead() const { return state_ == EnemyState::Dead; }
  bool IsAlert() const { return state_ == EnemyState::Alert; }
  bool IsFalling() const { return state_ == EnemyState::Fall; }
  bool IsAttacking() const { return state_ == EnemyState::Attack; }

  void TakeHit(engine::Vector3 direction) override;
  void HookedToWeb() { hooked = true; }
  void Hooked() override { HookedToWeb(); }
  engine::Transform& GetHitPoint() { return hitPointPosition ? *hitPointPosition : transform(); }

  // Seconds of game time from death to removal.
  static constexpr float kRemovalDelay = 2.1f + 0.25f;

 private:
  void SetState(EnemyState s);
  void Die();
  EnemyState state_ = EnemyState::Idle;
};
