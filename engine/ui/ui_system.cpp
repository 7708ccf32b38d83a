/*
 * Turns raw input into clicks. A press is hit-tested and its control remembered in pressed_; the
 * release is tested again, so only letting go over the same control reaches Click. Canvases and
 * the pressed control are held as Refs and checked before use, since either may die between
 * frames.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/trace.h"

namespace engine {

Graphic* UISystem::Raycast(Vector2 p) {
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
  order_.clear();
  for (auto& c : canvases_) {
    if (c->isActiveAndEnabled()) order_.push_back(c.get());
  }
  // Topmost first: higher sorting order, then the later of equal ones (it draws later).
  std::stable_sort(order_.begin(), order_.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
    Graphic* top = nullptr;
    (*it)->ForEachGraphic(true, [&](Graphic& g, float) {
      // Graphics arrive in drawing order, so the last hit is the one on top.
      if (g.raycastTarget && g.rect().Contains(p)) top = &g;
    });
    if (top) return top;
  }
  return nullptr;
}

Selectable* UISystem::SelectableAt(Vector2 p) {
  Graphic* g = Raycast(p);
  if (!g) return nullptr;
  Ref<Selectable> s = g->gameObject().GetComponentInParent<Selectable>();
  return s && s->enabled() ? s.get() : nullptr;
}

void UISystem::Click(Selectable& s) {
  // A count rather than a flag, since a handler may Press another control; Leave lowers it however
  // the call ends.
  ++clicking_;
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{clicking_};
  if (Trace::On()) Trace::Emit("button", {{"name", s.gameObject().name}});
  runtime_.Guard(s, "onClick", [&] { s.OnClick(); });
}

void UISystem::AfterInput() {
  InputState& in = runtime_.input();
  if (in.rawDown()) {
    if (pressed_) pressed_->SetPressed(false);
    pressed_.reset();
    if (Graphic* g = Raycast(in.position())) {
      // Claimed even when no control is above the graphic, so a plain panel also keeps the press
      // from the game.
      in.ClaimPress();
      Ref<Selectable> s = g->gameObject().GetComponentInParent<Selectable>();
      if (s && s->enabled() && s->IsInteractable()) {
        pressed_ = s;
        s->SetPressed(true);
      }
    }
  }
  // Handled after the press, so a press and release read in the same frame still click.
  if (in.rawUp() && pressed_) {
    Ref<Selectable> s = pressed_;
    // Cleared before Click, so handlers find nothing pressed.
    pressed_.reset();
    s->SetPressed(false);
    if (SelectableAt(in.position()) == s.get() && s->IsInteractable()) Click(*s);
  }
}

}  // namespace engine
