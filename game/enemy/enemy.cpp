#include "game/enemy/enemy.h"

#include "engine/anim/tweens.h"
#include "engine/component_registry.h"
#include "engine/event_channel.h"
#include "engine/object_tree.h"
#include "engine/physics/physics.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "engine/trace.h"
#include "game/data/game_data.h"
#include "game/data/layers.h"
#include "game/enemy/enemy_animator.h"
#include "game/enemy/enemy_patrol.h"
#include "game/enemy/rag_doll.h"
#include "game/enemy/weapons/weapon.h"
#include "game/environment/ground_check.h"
#include "game/events/event_trigger_3d.h"
#include "game/level/game_manager.h"
#include "game/level/level_events.h"
#include "game/player/player.h"
#include "game/utilities/general_utilities.h"

using engine::Vector3;

namespace {
bool IsHero(const engine::Collider& c) { return c.gameObject().tag == GameData::PLAYER_TAG; }
}  // namespace

// ---- set-up --------------------------------------------------------------------

void Enemy::Awake() {
  Layers::KeepEnemyLayersApart();
  RagDoll::Sleep(parts);
  if (animator) {
    animator->onAttack = [this] { OnAttackMoment(); };
    animator->postAttack = [this] { OnAttackEnd(); };
    animator->Initialize(profile ? profile->animationData : AnimationData{});
  }
}

void Enemy::Start() {
  if (patrolHandler && animator) {
    engine::Ref<EnemyAnimator> a = animator;
    engine::Ref<Enemy> self = ref<Enemy>();
    patrolHandler->OnStateChanged = [a, self](EnemyPatrolState s) {
      if (a) a->SetPatrolAnimation(s);
      if (self && engine::Trace::On()) {
        engine::Trace::Emit("enemy_patrol", {{"name", self->name()}, {"state", EnemyPatrolStateName(s)}});
      }
    };
  }
  SetDefaultState();
  SpawnWeapon();
}

void Enemy::SpawnWeapon() {
  if (!weaponTemplate) return;
  engine::Transform* hand = weaponSpawnPos ? weaponSpawnPos.get() : &transform();
  engine::Ref<engine::GameObject> copy = engine::Instantiate(weaponTemplate.resource, hand);
  copy->transform().SetLocalPosition(Vector3::zero());
  copy->transform().SetLocalRotation(engine::Quaternion::identity());
  weapon = copy->GetComponent<Weapon>();
  KeepWeaponApart(true);
}

// A weapon in hand touches its bearer's body all the time, and neither side
// heeds it: a weapon answers the hero's own body, and another enemy only
// once thrown back; an enemy hears no trigger contact. The physics world
// leaves the pair out meanwhile.
void Enemy::KeepWeaponApart(bool apart) {
  if (weapon && weapon->_collider && _collider) engine::Physics::IgnoreCollision(*weapon->_collider, *_collider, apart);
}

// ---- states --------------------------------------------------------------------

void Enemy::SetState(EnemyState s) {
  if (s == state_) return;
  state_ = s;
  if (engine::Trace::On()) engine::Trace::Emit("enemy_state", {{"name", name()}, {"state", engine::EnumName(s)}});
}

void Enemy::StopPatrol() {
  if (patrolHandler) patrolHandler->StopPatrolling();
}

void Enemy::SetDefaultState() {
  if (patrolHandler) {
    SetState(EnemyState::Patrol);
    patrolHandler->StartPatrolling();  // no callback: the animation changes with the patrol's next step
  } else {
    SetStateIdle();
  }
}

void Enemy::SetStateIdle() {
  StopPatrol();
  SetState(EnemyState::Idle);
  if (animator) animator->SetIdleAnimation();
}

void Enemy::SetStatePatrol() {
  if (IsDead()) return;
  SetState(EnemyState::Patrol);
  if (patrolHandler) patrolHandler->StartPatrolling();
}

void Enemy::SetStateFall() {
  if (IsDead()) return;
  StopPatrol();
  SetState(EnemyState::Fall);
  if (animator) animator->SetFallAnimation(hooked);
}

void Enemy::SetStateAlert() {
  if (IsDead() || IsFalling()) return;
  StopPatrol();
  SetState(EnemyState::Alert);
  if (animator) animator->SetIdleAnimation();
}

void Enemy::SetStateAttack() {
  if (IsDead() || IsFalling()) return;
  StopPatrol();
  SetState(EnemyState::Attack);
  attackCoolDown = attackDelay;  // the animation waits for the first strike
}

void Enemy::Update() {
  // An enemy falls whenever the ground under it goes, in any gameplay state.
  if (IsDead() || !groundCheck) return;
  if (IsFalling() && groundCheck->IsGrounded()) SetStateIdle();
  if (!groundCheck->IsGrounded() && !IsFalling()) SetStateFall();
}

// ---- zones ---------------------------------------------------------------------

void Enemy::ShowAlertSign(bool on) {
  if (!alertSign || alertSign->activeSelf() == on) return;
  alertSign->SetActive(on);
  if (engine::Trace::On()) engine::Trace::Emit("enemy_alert", {{"name", name()}, {"shown", on}});
}

void Enemy::OnAlertEnter(engine::Collider& other) {
  if (!IsHero(other)) return;
  ShowAlertSign(true);
  if (state_ == EnemyState::Idle || state_ == EnemyState::Patrol || state_ == EnemyState::Alert) SetStateAlert();
}

void Enemy::OnAlertUpdate(engine::Collider& other) {
  if (IsAlert() && IsHero(other)) FaceHero(other);
}

void Enemy::OnAlertExit(engine::Collider& other) {
  if (!IsHero(other)) return;
  ShowAlertSign(false);
  if (state_ == EnemyState::Idle || state_ == EnemyState::Patrol || state_ == EnemyState::Alert) SetDefaultState();
}

void Enemy::OnAttackEnter(engine::Collider& other) {
  if (!IsHero(other)) return;
  if (!IsDead() && !IsFalling()) SetStateAttack();  // every entry restarts the countdown
  if (auto hero = other.gameObject().GetComponent<Player>()) player = hero;
}

void Enemy::OnAttackUpdate(engine::Collider& other) {
  if (IsDead() || IsFalling() || !IsHero(other)) return;
  FaceHero(other);
  if (GameData::GameplayState != GameplayState::play) return;  // the countdown waits outside play
  if (attackCoolDown > 0) {
    // The real time this physics step stands for: slow motion does not delay a strike.
    float scale = engine::Time::timeScale();
    attackCoolDown -= scale > 0 ? engine::Time::fixedDeltaTime() / scale : 0.0f;
  } else {
    Strike();
  }
}

void Enemy::OnAttackExit(engine::Collider& other) {
  if (IsDead() || IsFalling() || !IsHero(other)) return;
  SetDefaultState();
  player = {};
}

void Enemy::FaceHero(engine::Collider& hero) {
  Vector3 d = hero.transform().position() - transform().position();
  d.y = 0;
  if (d.sqrMagnitude() < 1e-12f) return;
  transform().SetRotation(engine::Quaternion::LookRotation(d));
}

// ---- strikes -------------------------------------------------------------------

void Enemy::Strike() {
  attackCoolDown = attackDelay;
  if (engine::Trace::On()) {
    engine::Trace::Emit("enemy_attack", {{"name", name()}, {"weapon", weapon ? weapon->name() : std::string("none")}});
  }
  // A thrown weapon sent back may strike its thrower: the pair comes back as
  // the strike begins, so that at the throw (the clip's attack moment, some
  // tenths of a second on) it is the contact it would have been all along.
  if (weapon && weapon->CanStrikeItsBearer()) KeepWeaponApart(false);
  if (animator) animator->SetAttackAnimation();
}

void Enemy::OnAttackMoment() {
  if (!player || !weapon) return;  // an unarmed enemy only plays the clip
  if (engine::Trace::On()) engine::Trace::Emit("weapon_used", {{"name", name()}, {"weapon", weapon->name()}});
  Vector3 release = weaponThrowPos ? weaponThrowPos->position() : transform().position();
  weapon->Attack(player->transform().position(), release, *this);
  if (respawnAfterUse) weapon = {};  // the thrown weapon is on its own now
}

void Enemy::OnAttackEnd() {
  if (IsDead()) return;
  if (weapon) weapon->ResetAttack();
  if (weapon && weapon->CanStrikeItsBearer() && !weapon->IsAttacking()) KeepWeaponApart(true);  // still in hand
  if (!player) SetDefaultState();
  if (respawnAfterUse) SpawnWeapon();
}

// ---- death ---------------------------------------------------------------------

void Enemy::TakeHit(Vector3 direction) {
  if (IsDead()) return;  // one death, one report
  Die();
  WakeRagDoll(direction);
}

void Enemy::WakeRagDoll(Vector3 direction) {
  if (rootbone) RagDoll::BakeMirror(*rootbone);
  RagDoll::Wake(parts, direction, hitForceMagnitude, hitForceMode);
}

void Enemy::Die() {
  SetState(EnemyState::Dead);
  StopPatrol();
  if (animator) animator->Disable();
  for (auto& zone : triggers) {
    if (zone) zone->gameObject().SetActive(false);
  }
  if (_collider) _collider->SetEnabled(false);
  if (_rigidbody) _rigidbody->isKinematic = true;
  if (weapon) weapon->Disarm();
  if (deathSound) deathSound->Play();
  if (deathPfx) deathPfx->SetActive(true);
  engine::Publish(runtime(), EnemyDied{*this, GetHitPoint().position()});
  Orvel::Utilities::GeneralUtilities::ChangeLayerRecursively(gameObject(), engine::kIgnoreRaycastLayer);
  // Lie still, shrink the skeleton away, then go (game time: slow motion stretches it).
  auto& tweens = engine::Tweens::Current();
  auto& removal = tweens.Sequence().AppendInterval(2.1f);
  // The limbs leave the physics world before they shrink to nothing.
  std::vector<engine::Ref<engine::Rigidbody>> limbs = parts;
  removal.AppendCallback([limbs] { RagDoll::Sleep(limbs); });
  if (rootbone) removal.Append(tweens.Scale(*rootbone, Vector3::zero(), 0.25f).SetLink(rootbone->gameObject()));
  else removal.AppendInterval(0.25f);
  engine::Ref<engine::GameObject> self = gameObject().ref();
  removal.SetLink(gameObject());
  removal.OnComplete([self] {
    if (engine::GameObject* go = self.get()) go->runtime().Destroy(*go);
  });
}

// Trap contact: a trap kills one enemy and disappears.
void Enemy::OnCollisionEnter(const engine::Collision& collision) {
  if (!collision.gameObject || !IsTrap(*collision.gameObject)) return;
  Vector3 normal = collision.contactCount() > 0 ? collision.GetContact(0).normal : Vector3::up();
  collision.gameObject->SetActive(false);
  TakeHit(-normal);
}

static engine::Registration<Enemy> enemyReg("Enemy", [](auto& f) {
  f.Field("profile", &Enemy::profile);
  f.Field("animator", &Enemy::animator);
  f.Field("patrolHandler", &Enemy::patrolHandler);
  f.Field("groundCheck", &Enemy::groundCheck);
  f.Field("weaponTemplate", &Enemy::weaponTemplate);
  f.Field("weaponSpawnPos", &Enemy::weaponSpawnPos);
  f.Field("weaponThrowPos", &Enemy::weaponThrowPos);
  f.Field("respawnAfterUse", &Enemy::respawnAfterUse);
  f.Field("rootbone", &Enemy::rootbone);
  f.Field("_rigidbody", &Enemy::_rigidbody);
  f.Field("_collider", &Enemy::_collider);
  f.Field("parts", &Enemy::parts);
  f.Field("triggers", &Enemy::triggers);
  f.Field("hitPointPosition", &Enemy::hitPointPosition);
  f.Field("hitForceMagnitude", &Enemy::hitForceMagnitude);
  f.Field("hitForceMode", &Enemy::hitForceMode);
  f.Field("deathSound", &Enemy::deathSound);
  f.Field("deathPfx", &Enemy::deathPfx);
  f.Field("alertSign", &Enemy::alertSign);
  f.Field("attackDelay", &Enemy::attackDelay);
  f.Method("SetStatePatrol", &Enemy::SetStatePatrol);
  f.Method("SetStateAlert", &Enemy::SetStateAlert);
  f.Method("SetStateAttack", &Enemy::SetStateAttack);
  f.Method("SetStateFall", &Enemy::SetStateFall);
  f.Method("OnAlertEnter", &Enemy::OnAlertEnter);
  f.Method("OnAlertUpdate", &Enemy::OnAlertUpdate);
  f.Method("OnAlertExit", &Enemy::OnAlertExit);
  f.Method("OnAttackEnter", &Enemy::OnAttackEnter);
  f.Method("OnAttackUpdate", &Enemy::OnAttackUpdate);
  f.Method("OnAttackExit", &Enemy::OnAttackExit);
});
