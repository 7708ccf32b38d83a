#pragma once
// A thrown weapon: it leaves the enemy's hand at the strike moment and flies
// in real time to the point where the hero stood. A hero in motion sends it
// back, once and faster, toward its thrower; on the way back it hits enemies.
// Its body is in the physics world from the throw on: a hero touching it as
// it leaves the hand meets it then.
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/fx/trail_renderer.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "game/enemy/weapons/weapon.h"

class Ranged : public Weapon {
 public:
  float throwSpeed = 12;
  float throwBackModifier = 1.5f;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::TrailRenderer> trail;
  engine::Ref<engine::GameObject> gfx;
  engine::Ref<engine::GameObject> tutorial;
  std::string OnThrowGfxLayer = "Thrown";
  std::vector<engine::Ref<engine::GameObject>> changeLayerOnThrow;
  engine::Vector3 releasePosition;
  engine::Ref<Enemy> owner;

  bool IsDestroyed() const { return isDestroyed_; }
  bool IsThrownBack() const { return isThrownBack_; }
  bool IsFlying() const { return flying_; }

  bool CanStrikeItsBearer() const override { return true; }
  void Awake() override { SetBodyInWorld(false); }
  void Attack(engine::Vector3 playerPosition, engine::Vector3 releasePosition, Enemy& weaponOwner) override;
  void ResetAttack() override {}
  void Destroy() override;
  void Disarm() override;
  virtual void ThrowBack();
  virtual void OnReached() {}

  void Update() override;

 protected:
  void StopFlight() { flying_ = false; }
  void ReportThrownBack() const;

 private:
  void BeginFlight(engine::Vector3 target);
  void FirstStep();

  // The running flight (the weapon's own resumable movement, kept in fields
  // so a throw costs no allocation): its fixed target point.
  bool flying_ = false;
  bool firstStep_ = false;
  engine::Vector3 flightTarget_;
  bool isDestroyed_ = false;
  bool isThrownBack_ = false;
};
