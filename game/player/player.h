#pragma once
// The hero: a state machine that turns one-finger input into web shots and
// moves the hero from wall to wall. In the wall, swing and attack states its
// body is frozen and its position is moved directly; only in free fall (and
// after a push-back) does gravity act.
#include <array>
#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/field_types.h"
#include "engine/fx/particle_system.h"
#include "engine/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ref.h"
#include "engine/transform.h"
#include "game/data/game_enums.h"
#include "game/environment/roles.h"

class ArrowPointer;
class WebShooter;
class PlayerAnimator;
class PlayerIK;
class PlayerModel;
struct WebShot;
namespace Orvel::Utilities {
class HealthSystem;
class HealthBarShrink;
}  // namespace Orvel::Utilities

// The hero's distance from a wall's surface when standing on it: along up for
// floors and ceilings, along right for side walls (negative to stay inside).
struct WallOffset {
  float floor = 0;
  float ceiling = 0;
  float leftWall = 0;
  float rightWall = 0;
  static void Describe(engine::StructBuilder<WallOffset>& b);
};

class Player : public engine::Component, public IStrikable, public IPushBackable {
 public:
  engine::Ref<ArrowPointer> arrowPointer;
  engine::Ref<WebShooter> webShooter;
  engine::Ref<PlayerAnimator> animator;
  std::vector<engine::Ref<PlayerModel>> allModels;
  engine::Ref<PlayerIK> playerIK;
  engine::Ref<PlayerModel> activeModel;
  engine::Ref<engine::GameObject> trailFX;
  WallOffset wallOffset;
  float moveSpeed = 15;
  float minDistanceThreshold = 0.1f;
  float moveDelay = 0.25f;
  float moveDelayElapsed = 0;
  float hookReelInSpeed = 15;
  float reelInDelay = 0.25f;
  float reelInDelayElapsed = 0;
  engine::Ref<engine::Collider> _collider;
  engine::Ref<engine::Rigidbody> _rigidbody;
  engine::Ref<engine::ParticleSystem> hitFX;
  engine::Ref<engine::ParticleSystem> deathFX;
  engine::PrefabRef spikeHitFX;
  engine::Vector3 targetPosition;
  engine::Vector3 moveDirection;
  engine::Ref<engine::Transform> hookedItem;
  int maxPlayerHealth = 6;
  engine::Ref<engine::GameObject> healthBarCanvas;
  engine::Ref<Orvel::Utilities::HealthBarShrink> healthBarShrink;
  std::shared_ptr<Orvel::Utilities::HealthSystem> healthSystem;  // none on tutorial levels
  int playerHealth = 0;
  float pushBackForce = 10;
  float hitForceMagnitude = 25;
  engine::Ref<engine::AudioSource> damageSfx;
  engine::Ref<engine::AudioSource> deathSound;
  engine::Ref<engine::AudioSource> deathSound2;

  static constexpr float kMaxFallSpeed = 5;

  PlayerState State() const { return state_; }
  bool IsInMotion() const { return state_ == PlayerState::Swing || state_ == PlayerState::Attack; }
  bool IsDead() const { return state_ == PlayerState::Dead; }

  // Places the hero at pos, finds the wall under it, sets up its health and
  // dresses it in the selected character (the first model when none matches).
  void SetCharacterModel(engine::Vector3 pos);
  void Revive(engine::Vector3 position);
  // direction: from the attacker toward the hero.
  void TakeHit(engine::Vector3 direction) override;
  void TakePushBack(engine::Vector3 direction, bool isHit) override;
  void HideHealthBar();

  void Awake() override;
  void Update() override;
  void FixedUpdate() override { KeepLimbsWhereTheyCanPush(); }
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void HandleAiming();
  void HandleMovement();
  void HandleHookReelIn();
  void SetStateToIdle();
  void SetStateToSwinging();
  void SetStateToAttack();
  void SetStateToFreeFall(bool animateFall);
  void SetupHealthSystem();
  void HandleDeath(engine::Vector3 direction);
  void LimitFreeFallVelocity();
  engine::Vector3 GetPlayerOnWallPosition(const WebShot& shot) const;
  void PushCrate(IPushable& crate, engine::Vector3 direction);
  void Strike(IStrikable& target);
  void RetractWeb();
  void SetState(PlayerState s);
  void Animate(PlayerState s, engine::Vector3 direction);
  void SetConstraints(engine::RigidbodyConstraints c);
  WallType CurrentWallType() const;
  bool DressInSelectedModel();
  void KeepLimbsWhereTheyCanPush();
  bool MovableBodyWithinLimbReach();

  PlayerState state_ = PlayerState::Idle;
  bool aiming_ = false;  // a press this hero saw is held
  bool limbsIn_ = true;     // the limbs are simulated
  float limbCheckIn_ = 0;   // game seconds to the next look around them
};
