/*
 * Holds the integer ids that EnemyAnimator passes to its animator in place of strings; its
 * Initialize fills them before the first trigger is set.
 */
#pragma once
// The ids of the enemy animation parameters, computed once from their names.
#include "engine/anim/animator.h"
#include "game/data/strings_script.h"

struct EnemyAnimatorHash {
  int Idle = 0;
  int Hurt = 0;
  int Attack = 0;
  int Fall = 0;
  int IdleBlend = 0;
  int AttackBlend = 0;
  int MoveBlend = 0;

  // Until this runs every id is 0; calling it again gives the same ids.
  void CacheValues() {
    Idle = engine::Animator::StringToHash(StringsScript::Idle);
    Hurt = engine::Animator::StringToHash(StringsScript::Hurt);
    Attack = engine::Animator::StringToHash(StringsScript::Attack);
    Fall = engine::Animator::StringToHash(StringsScript::Fall);
    IdleBlend = engine::Animator::StringToHash(StringsScript::IdleBlend);
    AttackBlend = engine::Animator::StringToHash(StringsScript::AttackBlend);
    MoveBlend = engine::Animator::StringToHash(StringsScript::MoveBlend);
  }
};
