#pragma once
// What an enemy holds: spawned into its hand, used at the strike moment of
// its attack clip, reset when the clip ends, disarmed when it dies. Weapons
// react to trigger contacts of their own collider, looking at the component
// on the other collider's own object (not its parents), so a hero's limb or
// an enemy's zone never counts as the hero or the enemy.
#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/physics/collider.h"
#include "engine/ref.h"

class Enemy;

class Weapon : public engine::Component {
 public:
  engine::Ref<engine::Collider> _collider;

  bool IsAttacking() const { return isAttacking_; }

  // Whether, once used, it may strike its own bearer (a thrown weapon sent back).
  virtual bool CanStrikeItsBearer() const { return false; }

  virtual void Attack(engine::Vector3 playerPosition, engine::Vector3 releasePosition, Enemy& weaponOwner) = 0;
  virtual void ResetAttack() = 0;
  virtual void Destroy() = 0;
  virtual void Disarm() = 0;

 protected:
  // The weapon_hit trace event, then the heavy haptic where the kind asks for it.
  void ReportHit(const std::string& target) const;
  void SetColliderEnabled(bool on) {
    if (_collider) _collider->SetEnabled(on);
  }
  // A weapon's body is in the physics world only while the weapon acts:
  // carried in a hand, it answers no one and costs nothing per step.
  void SetBodyInWorld(bool on);
  bool isAttacking_ = false;
};

// The component of type T on the collider's own object.
template <class T>
engine::Ref<T> OnObjectOf(engine::Collider& c) {
  return c.gameObject().template GetComponent<T>();
}
