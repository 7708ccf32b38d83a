#pragma once
// Screen: marks a panel of the screens (menu, display, results, shop...).
// It traces each time the panel comes on or goes off screen, so a scripted
// run can tell what the player saw, and fades the panel in as it comes on
// (in real time, through the panel's CanvasGroup), so screens never change
// by a hard cut.
#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class CanvasGroup;
}  // namespace engine

class Screen : public engine::Component {
 public:
  float fadeInSeconds = 0.2f;  // 0: the panel appears at once

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  engine::Ref<engine::CanvasGroup> group_;
  float fade_ = 1;    // 0 just shown, 1 fully in
  float target_ = 1;  // the group's own alpha, faded to
};
