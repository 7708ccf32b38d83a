#pragma once
// Selectable: what buttons and toggles share. It tints its target graphic by
// state (normal, pressed, disabled) and is clicked when a press that began on
// it also ends on it. It is interactable only while its own flag and every
// input group above it allow.
#include "engine/component.h"
#include "engine/field_types.h"
#include "engine/ui/graphic.h"

namespace engine {

class Selectable : public Component {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // empty: the object's own graphic
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }

  void Awake() override;
  void LateUpdate() override { ApplyTint(); }

 protected:
  friend class UISystem;
  virtual void OnClick() = 0;
  void SetPressed(bool on);
  void ApplyTint();

 private:
  bool pressed_ = false;
};

template <class C>
void SelectableFields(FieldBuilder<C>& f) {
  f.template Field<bool>("interactable", &C::interactable);
  f.template Field<Ref<Graphic>>("targetGraphic", &C::targetGraphic);
  f.template Field<Color>("normalColor", &C::normalColor);
  f.template Field<Color>("pressedColor", &C::pressedColor);
  f.template Field<Color>("disabledColor", &C::disabledColor);
}

}  // namespace engine
