/*
 * Registers the two controls and keeps a toggle's graphics in step with its state; a change is
 * stored and shown before listeners hear of it.
 */
#include "engine/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"

namespace engine {

static Registration<Button> buttonReg("Button", [](auto& f) { SelectableFields(f); });
static Registration<Toggle> toggleReg("Toggle", [](auto& f) {
  SelectableFields(f);
  f.Field("graphic", &Toggle::graphic);
  f.Field("offGraphic", &Toggle::offGraphic);
  f.Property("isOn", &Toggle::isOn, &Toggle::SetIsOn);
});

void Toggle::SetIsOn(bool on) {
  // Setting the value already held notifies nobody, so a listener may set it again without
  // looping.
  if (on == isOn_) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (graphic) graphic->SetEnabled(isOn_);
  if (offGraphic) offGraphic->SetEnabled(!isOn_);
}

}  // namespace engine
