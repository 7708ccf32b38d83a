#pragma once
// Pushes the hero back along its push direction whenever he touches it, at
// no cost in hit points, until its enemy dies.
#include "engine/game_object.h"
#include "engine/transform.h"
#include "game/enemy/weapons/weapon.h"
#include "game/environment/roles.h"

// The web may catch it, but it stays in its bearer's hand: the hero flies at it.
class Shield : public Weapon, public IHookable {
 public:
  engine::Ref<engine::Transform> pushDirection;
  engine::Ref<engine::GameObject> pfx;

  void Attack(engine::Vector3, engine::Vector3, Enemy&) override {}
  void ResetAttack() override {}
  void Destroy() override { Disarm(); }
  void Disarm() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void Hooked() override {}
  bool ReelsIn() const override { return false; }
};
