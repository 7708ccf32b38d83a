/*
 * Keeps the hit points and calls the subscribers after each update. Damage and Heal store the new
 * value before raising, so a handler that reads the health sees the updated number, and they raise
 * even when the limit leaves it unchanged.
 */
#include "game/utilities/health/health_system.h"

#include <algorithm>

namespace Orvel::Utilities {

HealthSystem::HealthSystem(int maxHealth) : maxHealth_(maxHealth), health_(maxHealth) {}
HealthSystem::HealthSystem(int maxHealth, int initialHealth) : maxHealth_(maxHealth), health_(initialHealth) {}

void HealthSystem::Damage(int damage) {
  // With 30 points left, a damage of 50 gives max(0, -20), which is 0.
  health_ = std::max(0, health_ - damage);
  Raise(onDamaged_);
}

void HealthSystem::Heal(int health) {
  health_ = std::min(maxHealth_, health_ + health);
  Raise(onHealed_);
}

void HealthSystem::Raise(const std::vector<Subscription>& handlers) {
  // A copy: a handler may subscribe or unsubscribe while we call them.
  std::vector<Subscription> now = handlers;
  for (auto& s : now) s.fn();
}

HealthSystem::HandlerId HealthSystem::AddOnDamaged(Handler h) {
  // Both lists draw from one counter, so an id given for one never matches an entry in the other.
  onDamaged_.push_back({nextId_, std::move(h)});
  return nextId_++;
}

HealthSystem::HandlerId HealthSystem::AddOnHealed(Handler h) {
  onHealed_.push_back({nextId_, std::move(h)});
  return nextId_++;
}

void HealthSystem::RemoveOnDamaged(HandlerId id) {
  std::erase_if(onDamaged_, [id](const Subscription& s) { return s.id == id; });
}

void HealthSystem::RemoveOnHealed(HandlerId id) {
  std::erase_if(onHealed_, [id](const Subscription& s) { return s.id == id; });
}

}  // namespace Orvel::Utilities
