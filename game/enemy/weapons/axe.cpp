/*
 * Decides what a thrown axe does to the thing it touches, checking for the hero, then a barrel,
 * then an enemy. A touch that counts as a hit ends the axe through Destroy and reaches the
 * vibration at the bottom; the others return early.
 */
#include "game/enemy/weapons/axe.h"

#include "engine/component_registry.h"
#include "game/enemy/enemy.h"
#include "game/enemy/weapons/enemy_barrel.h"
#include "game/level/game_manager.h"
#include "game/player/player.h"

void Axe::OnTriggerEnter(engine::Collider& other) {
  if (IsDestroyed() || !IsAttacking()) return;
  engine::Vector3 d = other.transform().position() - transform().position();
  if (auto hero = OnObjectOf<Player>(other)) {
    if (hero->IsInMotion()) {
      ThrowBack();
      return;
    }
    // Destroy comes before the hit because it clears the attacking flag and disables the collider,
    // so a further contact is refused by the first check.
    Destroy();
    ReportHit(hero->name());
    hero->TakeHit(d);
  } else if (auto barrel = OnObjectOf<EnemyBarrel>(other)) {
    if (!IsThrownBack()) return;
    Destroy();
    ReportHit(barrel->name());
    barrel->Break();
  } else if (auto enemy = OnObjectOf<Enemy>(other)) {
    if (!IsThrownBack() || enemy->IsDead()) return;
    Destroy();
    ReportHit(enemy->name());
    enemy->TakeHit(d);
  } else {
    return;
  }
  if (auto gm = GameManager::Instance) gm->Vibrate(services::HapticType::HeavyImpact);
}

static engine::Registration<Axe> axeReg("Axe", [](auto& f) {
  f.Field("_collider", &Axe::_collider);
  f.Field("throwSpeed", &Axe::throwSpeed);
  f.Field("throwBackModifier", &Axe::throwBackModifier);
  f.Field("animator", &Axe::animator);
  f.Field("trail", &Axe::trail);
  f.Field("gfx", &Axe::gfx);
  f.Field("tutorial", &Axe::tutorial);
  f.Field("OnThrowGfxLayer", &Axe::OnThrowGfxLayer);
  f.Field("changeLayerOnThrow", &Axe::changeLayerOnThrow);
});
