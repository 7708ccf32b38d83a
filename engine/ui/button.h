#pragma once
// Button: calls onClick's listeners when clicked.
#include "engine/ui/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class Button : public Selectable {
 public:
  Event<> onClick;

 protected:
  void OnClick() override { onClick.Invoke(); }
};

}  // namespace engine
