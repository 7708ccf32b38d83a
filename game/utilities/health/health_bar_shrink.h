#pragma once
// The bar over a HealthSystem: the health fill drops at once on damage, while
// the damage fill behind it waits shrinkDelay seconds and then shrinks down
// to it. Shown by the first damage or heal, hidden by the level at play.
#include <memory>

#include "engine/anim/animation.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui/image.h"
#include "game/utilities/health/health_system.h"

namespace Orvel::Utilities {

class HealthBarShrink : public engine::Component {
 public:
  static inline const std::string ShowClip = "ShowHealthBar";
  static inline const std::string HideClip = "HideHealthBar";

  engine::Ref<engine::Image> healthBar;
  engine::Ref<engine::Image> damageBar;
  engine::Ref<engine::Animation> toggleAnimation;
  float shrinkSpeed = 1;
  float shrinkDelay = 0.6f;
  float shrinkDelayElapsed = 0;
  std::shared_ptr<HealthSystem> healthSystem;

  // Binds the bar to a system and fills both bars to its health. A bar bound
  // again keeps listening to the old system too; the handlers read the newest.
  void Initialize(std::shared_ptr<HealthSystem> system);
  void ShowHealthBar();
  void HideHealthBar();

  void Update() override;

 private:
  void OnDamaged();
  void OnHealed();
  void SetHealthFill();
  float HealthFill() const;
  float DamageFill() const;
};

}  // namespace Orvel::Utilities
