#pragma once
// Drives an enemy model's animation state machine through its named
// parameters and eases the model's local rotation toward a target pose (a
// fall tips the model over). The attack clip's two events reach the enemy
// through onAttack (the strike moment) and postAttack (the clip's end).
#include <functional>

#include "engine/anim/animator.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "game/enemy/enemy_animator_hash.h"
#include "game/enemy/enemy_patrol.h"
#include "game/enemy/enemy_profile.h"

class EnemyAnimator : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;
  AnimationData animData;
  EnemyAnimatorHash hash;
  float rotationSpeed = 15;
  engine::Quaternion targetRotation;
  std::function<void()> onAttack;
  std::function<void()> postAttack;

  // The event names the attack clip calls (short, so firing them copies no heap text).
  static inline const std::string kAttackEvent = "AttackMoment";
  static inline const std::string kPostAttackEvent = "AttackEnd";

  void Initialize(AnimationData data);
  void SetIdleAnimation();
  void SetAttackAnimation();
  void SetPatrolAnimation(EnemyPatrolState state);
  void SetFallAnimation(bool hooked);
  void Disable();
  void OnAttackTrigger();
  void PostAttackTrigger();

  void Update() override;
};
