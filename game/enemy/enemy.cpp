#include "game/enemy/enemy.h"

#include "engine/anim/tweens.h"
#include "engine/component_registry.h"
#include "engine/event_channel.h"
#include "engine/runtime.h"
#include "engine/trace.h"
#include "game/level/level_events.h"
#include "game/utilities/general_utilities.h"

void Enemy::SetState(EnemyState s) {
  if (s == state_) return;
  state_ = s;
  if (engine::Trace::On()) engine::Trace::Emit("enemy_state", {{"name", name()}, {"state", engine::EnumName(s)}});
}

void Enemy::TakeHit(engine::Vector3 direction) {
  if (IsDead()) return;  // one death, one report
  Die();
}

void Enemy::Die() {
  SetState(EnemyState::Dead);
  if (deathSound) deathSound->Play();
  engine::Publish(runtime(), EnemyDied{*this, GetHitPoint().position()});
  Orvel::Utilities::GeneralUtilities::ChangeLayerRecursively(gameObject(), engine::kIgnoreRaycastLayer);
  // Lie still, shrink the skeleton away, then go (game time: slow motion stretches it).
  auto& tweens = engine::Tweens::Current();
  auto& removal = tweens.Sequence().AppendInterval(2.1f);
  if (rootbone) removal.Append(tweens.Scale(*rootbone, engine::Vector3::zero(), 0.25f).SetLink(rootbone->gameObject()));
  else removal.AppendInterval(0.25f);
  engine::Ref<engine::GameObject> self = gameObject().ref();
  removal.SetLink(gameObject());
  removal.OnComplete([self] {
    if (engine::GameObject* go = self.get()) go->runtime().Destroy(*go);
  });
}

static engine::Registration<Enemy> reg("Enemy", [](auto& f) {
  f.Field("rootbone", &Enemy::rootbone);
  f.Field("hitPointPosition", &Enemy::hitPointPosition);
  f.Field("hitForceMagnitude", &Enemy::hitForceMagnitude);
  f.Field("attackDelay", &Enemy::attackDelay);
  f.Field("deathSound", &Enemy::deathSound);
});
