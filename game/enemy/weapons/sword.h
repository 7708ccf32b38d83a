#pragma once
// A melee weapon: live from the strike moment until the clip ends or its
// first hit on the hero, so it costs the hero at most one hit point a strike.
// Only then is its body in the physics world: idle, its trigger answers no
// one, and a hero already touching it when a strike begins meets it in the
// step after, as one who stays in touch would.
#include "game/enemy/weapons/weapon.h"

class Sword : public Weapon {
 public:
  engine::Vector3 attackPoint;

  void Awake() override { SetLive(false); }
  void Attack(engine::Vector3 playerPosition, engine::Vector3 releasePosition, Enemy& weaponOwner) override;
  void ResetAttack() override { SetLive(false); }
  void Destroy() override { Disarm(); }
  void Disarm() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override { OnTriggerEnter(other); }

 private:
  void SetLive(bool on);
};
