#include "game/enemy/weapons/weapon.h"

#include <nlohmann/json.hpp>

#include "engine/game_object.h"
#include "engine/trace.h"

#include <nlohmann/json.hpp>

void Weapon::ReportHit(const std::string& target) const {
  if (engine::Trace::On()) engine::Trace::Emit("weapon_hit", {{"weapon", name()}, {"target", target}});
}
