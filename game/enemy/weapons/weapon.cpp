/*
 * Helpers shared by the concrete weapons: one records a hit in the trace while tracing is on, the
 * other switches the object's rigidbody in or out of simulation and does nothing when it has none.
 */
#include "game/enemy/weapons/weapon.h"

#include <nlohmann/json.hpp>

#include "engine/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/trace.h"

void Weapon::ReportHit(const std::string& target) const {
  if (engine::Trace::On()) engine::Trace::Emit("weapon_hit", {{"weapon", name()}, {"target", target}});
}

void Weapon::SetBodyInWorld(bool on) {
  if (auto body = GetComponent<engine::Rigidbody>()) body->simulated = on;
}
