#pragma once
// ClosesOnBack: marks a panel the back button closes (Escape on a desktop).
// Of the marked panels on screen, the one shown last closes first: through its
// close button when it names one (so closing runs what the button runs), else
// by hiding it. While that button cannot be pressed, back leaves the panel open.
#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Button;
}  // namespace engine

class ClosesOnBack : public engine::Component {
 public:
  engine::Ref<engine::Button> closeButton;

  void OnEnable() override;
  void OnDisable() override;

  // Closes the panel shown last; false when none is on screen.
  static bool CloseTop();
};
