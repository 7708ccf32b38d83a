/*
 * Arms the sword for one strike: Attack puts its body in the world, and the first hero touched or
 * Disarm takes it out.
 */
#include "game/enemy/weapons/sword.h"

#include "engine/component_registry.h"
#include "game/player/player.h"

void Sword::SetLive(bool on) {
  isAttacking_ = on;
  SetBodyInWorld(on);
}

void Sword::Attack(engine::Vector3, engine::Vector3 releasePosition, Enemy&) {
  attackPoint = releasePosition;
  SetLive(true);
}

void Sword::Disarm() {
  SetLive(false);
  SetColliderEnabled(false);
}

void Sword::OnTriggerEnter(engine::Collider& other) {
  if (!isAttacking_) return;
  auto hero = OnObjectOf<Player>(other);
  if (!hero) return;
  SetLive(false);  // one hit per strike
  ReportHit(hero->name());
  // Points from the strike's release position to the hero, not from the blade.
  hero->TakeHit(hero->transform().position() - attackPoint);
}

static engine::Registration<Sword> swordReg("Sword", [](auto& f) { f.Field("_collider", &Sword::_collider); });
