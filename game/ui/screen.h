#pragma once
// Screen: marks a panel of the screens (menu, display, results, shop...).
// It traces each time the panel comes on or goes off screen, so a scripted
// run can tell what the player saw.
#include "engine/component.h"

class Screen : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
};
