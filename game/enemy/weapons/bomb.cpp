/*
 * Sets off one blast from a touch or from the end of the flight. OnTriggerEnter chooses between
 * throwing the bomb back and Explode; the inherited flight calls Explode through OnReached.
 * Explode ends the bomb first, then plays the effects, and last applies the hits found around the
 * point where it stood.
 */
#include "game/enemy/weapons/bomb.h"

#include "engine/component_registry.h"
#include "engine/physics/physics.h"
#include "engine/trace.h"
#include "game/enemy/enemy.h"
#include "game/level/game_manager.h"
#include "game/player/player.h"

#include <nlohmann/json.hpp>

void Bomb::OnTriggerEnter(engine::Collider& other) {
  if (IsDestroyed() || !IsAttacking()) return;
  if (auto hero = OnObjectOf<Player>(other)) {
    if (hero->IsInMotion()) ThrowBack();
    else Explode();
  } else if (auto enemy = OnObjectOf<Enemy>(other)) {
    if (IsThrownBack() && !enemy->IsDead()) Explode();
  }
}

void Bomb::Explode() {
  if (IsDestroyed() || !IsAttacking()) return;
  // Kept before Destroy gives the object away, and used for the effect, the query and the hit
  // directions.
  engine::Vector3 at = transform().position();
  Destroy();  // disarmed: it cannot go off twice
  if (explosionFX) {
    // The effect is detached so that it does not go away with the bomb's own object.
    explosionFX->transform().SetParent(nullptr, true);
    explosionFX->transform().SetPosition(at);
    explosionFX->SetActive(true);
  }
  if (explosionSfx) explosionSfx->Play();
  if (auto gm = GameManager::Instance) gm->Vibrate(services::HapticType::HeavyImpact);
  StopFlight();
  // At most 32 colliders fit the buffer, and triggers are left out of the search.
  int n = engine::Physics::OverlapSphereNonAlloc(at, explosionRadius, found_, layerMask,
                                                 engine::QueryTriggerInteraction::Ignore);
  int hits = 0;
  for (int i = 0; i < n; ++i) {
    engine::Collider& c = *found_[static_cast<size_t>(i)];
    engine::Vector3 d = c.transform().position() - at;
    if (auto hero = OnObjectOf<Player>(c)) {
      if (hero->IsInMotion()) continue;  // a swinging hero is not hurt
      ++hits;
      ReportHit(hero->name());
      hero->TakeHit(d);
      // Colliders later in the buffer are not looked at, so enemies listed before him are hit and
      // those after him are not.
      break;  // the blast stops at a standing hero
    }
    if (auto enemy = OnObjectOf<Enemy>(c)) {
      if (enemy->IsDead()) continue;
      ++hits;
      ReportHit(enemy->name());
      enemy->TakeHit(d);
    }
  }
  if (engine::Trace::On()) engine::Trace::Emit("blast", {{"x", at.x}, {"y", at.y}, {"hits", hits}});
}

static engine::Registration<Bomb> bombReg("Bomb", [](auto& f) {
  f.Field("_collider", &Bomb::_collider);
  f.Field("throwSpeed", &Bomb::throwSpeed);
  f.Field("throwBackModifier", &Bomb::throwBackModifier);
  f.Field("animator", &Bomb::animator);
  f.Field("trail", &Bomb::trail);
  f.Field("gfx", &Bomb::gfx);
  f.Field("tutorial", &Bomb::tutorial);
  f.Field("OnThrowGfxLayer", &Bomb::OnThrowGfxLayer);
  f.Field("changeLayerOnThrow", &Bomb::changeLayerOnThrow);
  f.Field("explosionRadius", &Bomb::explosionRadius);
  f.Field("layerMask", &Bomb::layerMask);
  f.Field("explosionSfx", &Bomb::explosionSfx);
  f.Field("explosionFX", &Bomb::explosionFX);
});
