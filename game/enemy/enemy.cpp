#include "game/enemy/enemy.h"

#include "engine/component_registry.h"
#include "engine/runtime.h"
#include "engine/trace.h"
#include "game/level/game_manager.h"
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
  engine::Vector3 at = GetHitPoint().position();
  auto gm = GameManager::Instance;
  if (gm) gm->OnEnemyDeath(at);
  if (engine::Trace::On()) {
    engine::Trace::Emit("enemy_death", {{"name", name()},
                                        {"x", at.x},
                                        {"y", at.y},
                                        {"toll", gm ? gm->enemyDeathToll : 0}});
  }
  if (gm) gm->Vibrate(services::HapticType::MediumImpact);
  Orvel::Utilities::GeneralUtilities::ChangeLayerRecursively(gameObject(), engine::kIgnoreRaycastLayer);
  runtime().Destroy(gameObject(), kRemovalDelay);
}

static engine::Registration<Enemy> reg("Enemy", [](auto& f) {
  f.Field("rootbone", &Enemy::rootbone);
  f.Field("hitPointPosition", &Enemy::hitPointPosition);
  f.Field("hitForceMagnitude", &Enemy::hitForceMagnitude);
  f.Field("attackDelay", &Enemy::attackDelay);
});
