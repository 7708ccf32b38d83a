/*
 * Turns enemy actions into animator calls plus a target rotation that Update eases the model
 * toward. Initialize must come first, since it fills the parameter ids and the blend values the
 * Set methods send. Each Set method picks the target before it checks for an animator, so the pose
 * still changes without one. The clip's events come back through OnAttackTrigger and
 * PostAttackTrigger to the owner's callbacks.
 */
#include "game/enemy/enemy_animator.h"

#include <algorithm>

#include "engine/component_registry.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "game/utilities/rotation_blend.h"

void EnemyAnimator::Initialize(AnimationData data) {
  // The ids must be filled before SetIdleAnimation below uses them.
  hash.CacheValues();
  animData = data;
  if (animator) {
    animator->SetEventHandler(kAttackEvent, [this] { OnAttackTrigger(); });
    animator->SetEventHandler(kPostAttackEvent, [this] { PostAttackTrigger(); });
  }
  SetIdleAnimation();
}

void EnemyAnimator::SetIdleAnimation() {
  targetRotation = engine::Quaternion::identity();
  if (!animator) return;
  animator->SetFloat(hash.IdleBlend, animData.idleBlend);
  animator->SetFloat(hash.MoveBlend, animData.moveBlend);
  animator->SetTrigger(hash.Idle);
}

void EnemyAnimator::SetAttackAnimation() {
  targetRotation = engine::Quaternion::identity();
  if (!animator) return;
  animator->SetFloat(hash.AttackBlend, animData.attackBlend);
  animator->SetTrigger(hash.Attack);
}

void EnemyAnimator::SetPatrolAnimation(EnemyPatrolState state) {
  targetRotation = engine::Quaternion::identity();
  if (!animator) return;
  animator->SetTrigger(hash.Idle);
  // Walking and standing share the Idle trigger, so this blend alone tells them apart.
  animator->SetFloat(hash.MoveBlend, state == EnemyPatrolState::Walking ? 1.0f : animData.moveBlend);
}

void EnemyAnimator::SetFallAnimation(bool hooked) {
  if (hooked) {
    targetRotation = engine::Quaternion::identity();
    if (animator) animator->SetTrigger(hash.Hurt);
  } else {
    targetRotation = engine::Quaternion::AngleAxis(90, engine::Vector3::right());
    if (animator) animator->SetTrigger(hash.Fall);
  }
}

void EnemyAnimator::Disable() {
  if (animator) animator->SetEnabled(false);
}

void EnemyAnimator::OnAttackTrigger() {
  if (onAttack) onAttack();
}

void EnemyAnimator::PostAttackTrigger() {
  if (postAttack) postAttack();
}

void EnemyAnimator::Update() {
  // Also after Disable: a dead enemy's model finishes easing to its last pose.
  engine::Transform& t = transform();
  if (t.localRotation() == targetRotation) return;
  // At the default speed of 15, a 0.02 s frame gives 0.3; a 0.1 s frame gives 1.5, which the clamp
  // cuts to 1 so a slow frame cannot overshoot the target.
  float k = std::clamp(engine::Time::deltaTime() * rotationSpeed, 0.0f, 1.0f);
  t.SetLocalRotation(BlendRotation(t.localRotation(), targetRotation, k));
}

static engine::Registration<EnemyAnimator> enemyAnimatorReg("EnemyAnimator", [](auto& f) {
  f.Field("animator", &EnemyAnimator::animator);
  f.Field("rotationSpeed", &EnemyAnimator::rotationSpeed);
  f.Method("OnAttackTrigger", &EnemyAnimator::OnAttackTrigger);
  f.Method("PostAttackTrigger", &EnemyAnimator::PostAttackTrigger);
});
