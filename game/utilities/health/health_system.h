#pragma once
// A plain hit-point counter with change notifications. Damage never goes
// below 0 and Heal never above the maximum; the initial value given to the
// second constructor is taken as it is.
#include <functional>
#include <vector>

namespace Orvel::Utilities {

class HealthSystem {
 public:
  using Handler = std::function<void()>;
  using HandlerId = int;

  explicit HealthSystem(int maxHealth);
  HealthSystem(int maxHealth, int initialHealth);

  void Damage(int damage);
  void Heal(int health);

  int Health() const { return health_; }
  int maxHealth() const { return maxHealth_; }
  float HealthNormalized() const { return static_cast<float>(health_) / static_cast<float>(maxHealth_); }

  // Subscriptions; the id removes the handler again.
  HandlerId AddOnDamaged(Handler h);
  HandlerId AddOnHealed(Handler h);
  void RemoveOnDamaged(HandlerId id);
  void RemoveOnHealed(HandlerId id);

 private:
  struct Subscription {
    HandlerId id;
    Handler fn;
  };
  static void Raise(const std::vector<Subscription>& handlers);
  std::vector<Subscription> onDamaged_;
  std::vector<Subscription> onHealed_;
  HandlerId nextId_ = 1;
  int maxHealth_;
  int health_;
};

}  // namespace Orvel::Utilities
