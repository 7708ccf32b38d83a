#pragma once
// Screen: marks a panel of the screens (menu, display, results, shop...).
// It traces each time the panel comes on or goes off screen, so a scripted
// run can tell what the player saw, fades the panel in as it comes on (in
// real time, through the panel's CanvasGroup) and has its canvas fade it out
// as it goes off, so screens never change by a hard cut either way.
#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class CanvasGroup;
}  // namespace engine

class Screen : public engine::Component {
 public:
  float fadeInSeconds = 0.2f;    // 0: the panel appears at once
  float fadeOutSeconds = 0.15f;  // 0: the panel is gone at once

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  engine::Ref<engine::CanvasGroup> group_;
  float fade_ = 1;    // 0 just shown, 1 fully in
  float target_ = 1;  // the group's own alpha, faded to
};
