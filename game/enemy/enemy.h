#pragma once
// One foe of a level. It stands or patrols, notices the hero through its
// alert and attack zones (EventTrigger3D relays bound to the six zone
// handlers), faces him and strikes on a countdown of real time with the
// weapon in its hand. Any single hit kills it: it goes limp as a rag doll
// thrown along the hit; its death goes out once as EnemyDied; it leaves the
// ray-cast layer and removes itself after 2.1 s and a 0.25 s shrink.
#include <array>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/enum_names.h"
#include "engine/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ref.h"
#include "engine/transform.h"
#include "game/enemy/enemy_profile.h"
#include "game/environment/roles.h"

class EnemyAnimator;
class EnemyPatrol;
class EventTrigger3D;
class GroundCheck;
class Player;
class Weapon;

enum class EnemyState { Idle = 0, Patrol = 1, Alert = 2, Attack = 3, Dead = 4, Fall = 5 };

template <>
struct engine::EnumNames<EnemyState> {
  static constexpr std::array names{"Idle", "Patrol", "Alert", "Attack", "Dead", "Fall"};
};

class Enemy : public engine::Component, public IStrikable, public IHookable {
 public:
  EnemyProfilePtr profile;
  engine::Ref<EnemyAnimator> animator;
  engine::Ref<EnemyPatrol> patrolHandler;
  engine::Ref<GroundCheck> groundCheck;
  engine::PrefabRef weaponTemplate;
  engine::Ref<engine::Transform> weaponSpawnPos;
  engine::Ref<engine::Transform> weaponThrowPos;
  bool respawnAfterUse = false;
  engine::Ref<engine::Transform> rootbone;
  engine::Ref<engine::Rigidbody> _rigidbody;
  engine::Ref<engine::Collider> _collider;
  std::vector<engine::Ref<engine::Rigidbody>> parts;  // the rag doll, not simulated while alive
  std::vector<engine::Ref<EventTrigger3D>> triggers;
  engine::Ref<engine::Transform> hitPointPosition;
  float hitForceMagnitude = 25;
  engine::ForceMode hitForceMode = engine::ForceMode::Impulse;
  engine::Ref<engine::AudioSource> deathSound;
  engine::Ref<engine::GameObject> deathPfx;
  engine::Ref<Player> player;  // the hero while he is inside the attack zone
  engine::Ref<Weapon> weapon;
  bool hooked = false;
  engine::Ref<engine::GameObject> alertSign;
  float attackDelay = 3.5f;
  float attackCoolDown = 0;

  EnemyState State() const { return state_; }
  bool IsDead() const { return state_ == EnemyState::Dead; }
  bool IsAlert() const { return state_ == EnemyState::Alert; }
  bool IsFalling() const { return state_ == EnemyState::Fall; }
  bool IsAttacking() const { return state_ == EnemyState::Attack; }

  void TakeHit(engine::Vector3 direction) override;
  void HookedToWeb() { hooked = true; }
  void Hooked() override { HookedToWeb(); }
  engine::Transform& GetHitPoint() { return hitPointPosition ? *hitPointPosition : transform(); }

  void SetStatePatrol();
  void SetStateAlert();
  void SetStateAttack();
  void SetStateFall();

  // The zone handlers, bound to the zones' relays in content.
  void OnAlertEnter(engine::Collider& other);
  void OnAlertUpdate(engine::Collider& other);
  void OnAlertExit(engine::Collider& other);
  void OnAttackEnter(engine::Collider& other);
  void OnAttackUpdate(engine::Collider& other);
  void OnAttackExit(engine::Collider& other);

  // Seconds of game time from death to removal.
  static constexpr float kRemovalDelay = 2.1f + 0.25f;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  void SetState(EnemyState s);
  void SetDefaultState();
  void SetStateIdle();
  void StopPatrol();
  void SpawnWeapon();
  void KeepWeaponApart(bool apart);
  void FaceHero(engine::Collider& hero);
  void ShowAlertSign(bool on);
  void Strike();
  void OnAttackMoment();
  void OnAttackEnd();
  void Die();
  void WakeRagDoll(engine::Vector3 direction);
  EnemyState state_ = EnemyState::Idle;
};
