/*
 * Drives two fill images from one shared HealthSystem. Initialize subscribes to its damage and
 * heal notifications, whose handlers set the fills and the delay; Update then counts the delay
 * down and lowers the damage fill frame by frame. The images and the animation may be unset, but
 * Initialize needs a non-null system.
 */
#include "game/utilities/health/health_bar_shrink.h"

#include "engine/component_registry.h"
#include "engine/time.h"

namespace Orvel::Utilities {

void HealthBarShrink::Initialize(std::shared_ptr<HealthSystem> system) {
  healthSystem = std::move(system);
  SetHealthFill();
  if (damageBar) damageBar->fillAmount = HealthFill();
  // The system may outlive the bar: the handlers hold a handle, not the bar.
  engine::Ref<HealthBarShrink> self = ref<HealthBarShrink>();
  healthSystem->AddOnDamaged([self] {
    if (self) self.get()->OnDamaged();
  });
  healthSystem->AddOnHealed([self] {
    if (self) self.get()->OnHealed();
  });
}

void HealthBarShrink::ShowHealthBar() {
  if (toggleAnimation) toggleAnimation->Play(ShowClip);
}

void HealthBarShrink::HideHealthBar() {
  if (toggleAnimation) toggleAnimation->Play(HideClip);
}

void HealthBarShrink::OnDamaged() {
  ShowHealthBar();
  // Each hit restarts the wait, so a quick series of hits shrinks as one drop after the last of
  // them.
  shrinkDelayElapsed = shrinkDelay;
  SetHealthFill();
}

void HealthBarShrink::OnHealed() {
  ShowHealthBar();
  SetHealthFill();
  // Healing lifts the damage fill to the new health too, which leaves Update no gap to shrink.
  if (damageBar) damageBar->fillAmount = HealthFill();
}

void HealthBarShrink::SetHealthFill() {
  if (healthBar && healthSystem) healthBar->fillAmount = healthSystem->HealthNormalized();
}

float HealthBarShrink::HealthFill() const {
  if (healthBar) return healthBar->fillAmount;
  // Without a health image the system's ratio stands in; with no system either, the bar counts as
  // full.
  return healthSystem ? healthSystem->HealthNormalized() : 1.0f;
}

float HealthBarShrink::DamageFill() const { return damageBar ? damageBar->fillAmount : HealthFill(); }

void HealthBarShrink::Update() {
  float dt = engine::Time::deltaTime();
  shrinkDelayElapsed -= dt;
  if (shrinkDelayElapsed < 0 && damageBar && HealthFill() < DamageFill()) {
    // shrinkSpeed is fill per second: at speed 1 a gap of 0.3 takes about 0.3 s to close.
    damageBar->fillAmount -= shrinkSpeed * dt;
  }
}

}  // namespace Orvel::Utilities

static engine::Registration<Orvel::Utilities::HealthBarShrink> healthBarShrinkReg("HealthBarShrink", [](auto& f) {
  using B = Orvel::Utilities::HealthBarShrink;
  f.Field("healthBar", &B::healthBar);
  f.Field("damageBar", &B::damageBar);
  f.Field("toggleAnimation", &B::toggleAnimation);
  f.Field("shrinkSpeed", &B::shrinkSpeed);
  f.Field("shrinkDelay", &B::shrinkDelay);
});
