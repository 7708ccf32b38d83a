#pragma once
// CanvasGroup: the input group of a UI subtree. interactable off makes every
// button and toggle below it ignore presses; blocksRaycasts off lets presses
// pass through the subtree as if it were not there; alpha fades it.
#include "engine/component.h"

namespace engine {

class CanvasGroup final : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace engine
