#pragma once
// A melee weapon: live from the strike moment until the clip ends or its
// first hit on the hero, so it costs the hero at most one hit point a strike.
#include "game/enemy/weapons/weapon.h"

class Sword : public Weapon {
 public:
  engine::Vector3 attackPoint;

  void Attack(engine::Vector3 playerPosition, engine::Vector3 releasePosition, Enemy& weaponOwner) override;
  void ResetAttack() override { isAttacking_ = false; }
  void Destroy() override { Disarm(); }
  void Disarm() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override { OnTriggerEnter(other); }
};
