#pragma once
// UISystem: presses on the UI. Right after the frame's input is read it finds
// the topmost raycast-target graphic under a new press; if there is one, the
// press is the UI's (InputState::ClaimPress, so the game sees neither it nor
// its release) and the button or toggle above that graphic, if interactable,
// is pressed. Releasing over the same one clicks it.
#include <vector>

#include "engine/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"

namespace engine {

class UISystem : public System {
 public:
  explicit UISystem(Runtime& runtime) : runtime_(runtime) {}
  void Add(Canvas& canvas) { canvases_.push_back(canvas.ref<Canvas>()); }

  // The topmost graphic that catches presses at this reference-screen point.
  Graphic* Raycast(Vector2 screenPoint);
  Ref<Selectable> pressed() const { return pressed_; }
  // True while a click by the player runs its button's handlers: what only a
  // player may ask for (opening a web page) checks it.
  bool inPlayerClick() const { return clicking_ > 0; }

  void AfterInput() override;
  // Clicks a button or toggle as a finger's tap on it would (scripted runs).
  void Press(Selectable& s) {
    if (s.IsInteractable()) Click(s);
  }

 private:
  Selectable* SelectableAt(Vector2 screenPoint);
  void Click(Selectable& s);

  Runtime& runtime_;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Canvas*> order_;
  Ref<Selectable> pressed_;
  int clicking_ = 0;
};

}  // namespace engine
