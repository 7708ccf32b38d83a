/*
 * Carries a thrown weapon from the hand to a fixed point, and at most once back toward its
 * thrower. Attack and ThrowBack both set a target through BeginFlight; Update then moves the
 * weapon each frame and calls OnReached on arrival, which the derived weapon defines. Disarm and
 * Destroy end the flight, and nothing here clears isDestroyed_ afterwards.
 */
#include "game/enemy/weapons/ranged.h"

#include "engine/component_registry.h"
#include "engine/time.h"
#include "engine/trace.h"
#include "game/data/layers.h"
#include "game/data/strings_script.h"
#include "game/enemy/enemy.h"
#include "game/gc/object_cleaner.h"
#include "game/level/game_manager.h"

#include <nlohmann/json.hpp>

using engine::Vector3;

void Ranged::Attack(Vector3 playerPosition, Vector3 release, Enemy& weaponOwner) {
  isAttacking_ = true;
  transform().SetParent(nullptr, true);  // on its own now, where the hand held it
  if (trail) trail->emitting = true;
  owner = weaponOwner.ref<Enemy>();
  releasePosition = release;
  flying_ = false;
  auto gm = GameManager::Instance;
  if (gm && gm->isTutorial && tutorial) tutorial->SetActive(true);
  transform().SetPosition(releasePosition);
  SetBodyInWorld(true);
  BeginFlight(playerPosition);
}

void Ranged::BeginFlight(Vector3 target) {
  flightTarget_ = target;
  flying_ = true;
  firstStep_ = true;
  // With the target already under the weapon, OnReached runs inside this call, so callers set
  // their flags before it.
  Update();  // the flight's first step runs at once
}

void Ranged::FirstStep() {
  firstStep_ = false;
  if (animator) animator->SetTrigger(StringsScript::Throw);
  int layer = Layers::FromName(OnThrowGfxLayer);
  if (layer < 0) return;
  for (auto& o : changeLayerOnThrow) {
    if (o) o->SetLayer(layer);
  }
}

void Ranged::Update() {
  if (!flying_) return;
  if (firstStep_) FirstStep();
  Vector3 at = transform().position();
  // MoveTowards stops on the target, so arrival is noticed by the next Update.
  if (Vector3::Distance(at, flightTarget_) < 0.01f) {
    flying_ = false;
    OnReached();
    return;
  }
  // Real time: slow motion does not slow a thrown weapon.
  transform().SetPosition(Vector3::MoveTowards(at, flightTarget_, throwSpeed * engine::Time::unscaledDeltaTime()));
}

void Ranged::ThrowBack() {
  if (isDestroyed_ || isThrownBack_) return;
  flying_ = false;
  if (tutorial) tutorial->SetActive(false);
  isThrownBack_ = true;
  // The check above lets this run only once: 12 times 1.5 gives 18.
  throwSpeed *= throwBackModifier;
  releasePosition = transform().position();
  ReportThrownBack();
  // The thrower's position is read once and not followed; without an owner the weapon counts as
  // arrived at once.
  BeginFlight(owner ? owner->transform().position() : releasePosition);
}

void Ranged::ReportThrownBack() const {
  if (engine::Trace::On()) engine::Trace::Emit("weapon_thrown_back", {{"weapon", name()}});
}

void Ranged::Disarm() {
  isDestroyed_ = true;
  isAttacking_ = false;
  if (trail) trail->emitting = false;
  SetColliderEnabled(false);
  flying_ = false;
}

void Ranged::Destroy() {
  Disarm();
  if (gfx) gfx->SetActive(false);
  if (tutorial) tutorial->SetActive(false);
  if (auto cleaner = ObjectCleaner::Instance) {
    cleaner->Dissolve(gameObject());
  } else {
    runtime().Destroy(gameObject(), 3);
  }
}
