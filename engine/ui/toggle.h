#pragma once
// Toggle: an on/off switch. A click flips isOn; every change of isOn calls
// onValueChanged with the new value and shows graphic (the check mark) only
// while on, and offGraphic (what off looks like) only while off.
#include "engine/ui/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class Toggle : public Selectable {
 public:
  Ref<Graphic> graphic;
  Ref<Graphic> offGraphic;
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void OnEnable() override { ShowGraphic(); }

 protected:
  void OnClick() override { SetIsOn(!isOn_); }

 private:
  void ShowGraphic();
  bool isOn_ = true;
};

}  // namespace engine
