/*
 * Answers a touch by pushing back whatever takes push-backs; unlike the sword, it checks no
 * attacking flag, so it works between attacks too.
 */
#include "game/enemy/weapons/shield.h"

#include "engine/component_registry.h"
#include "engine/trace.h"
#include "game/environment/roles.h"

#include <nlohmann/json.hpp>

void Shield::Disarm() {
  SetColliderEnabled(false);
  if (pfx) pfx->SetActive(false);
}

void Shield::OnTriggerEnter(engine::Collider& other) {
  auto pushed = OnObjectOf<IPushBackable>(other);
  if (!pushed) return;
  // Without a set direction, the shield's own forward is used.
  engine::Vector3 push = pushDirection ? pushDirection->forward() : transform().forward();
  if (engine::Trace::On()) engine::Trace::Emit("shield_push", {{"weapon", name()}});
  pushed->TakePushBack(push, false);
}

static engine::Registration<Shield> shieldReg("Shield", [](auto& f) {
  f.Field("_collider", &Shield::_collider);
  f.Field("pushDirection", &Shield::pushDirection);
  f.Field("pfx", &Shield::pfx);
});
