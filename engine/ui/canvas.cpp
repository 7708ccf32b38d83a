/*
 * Draws a canvas's graphics with group alpha and state tint combined, and keeps the list of panels
 * still fading out. FadeOut adds an entry, the tree walk asks LeavingAlpha how much of an inactive
 * panel still shows, and Draw drops entries that are over. Fades run on unscaled time, whatever
 * the game's time scale.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/component_registry.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

static Registration<Canvas> canvasReg("Canvas", [](auto& f) { f.Field("sortingOrder", &Canvas::sortingOrder); });
static Registration<CanvasGroup> groupReg("CanvasGroup", [](auto& f) {
  f.Field("alpha", &CanvasGroup::alpha);
  f.Field("interactable", &CanvasGroup::interactable);
  f.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
});

void Canvas::OnEnable() {
  Drawable::OnEnable();
  // UISystem keeps the canvas in its list until it dies, so enabling it again must not add it
  // twice.
  if (!uiRegistered_) {
    uiRegistered_ = true;
    runtime().GetSystem<UISystem>().Add(*this);
  }
}

void Canvas::FadeOut(GameObject& panel, float seconds) {
  float now = Time::unscaledTime();
  // Headless runs never draw, so the list is pruned here as well as there.
  std::erase_if(leaving_, [&](const Leaving& l) { return !l.panel || l.panel.get() == &panel || now - l.start >= l.seconds; });
  // The panel's earlier entry is gone by now, so it has one at most. Zero seconds just ends a
  // running fade, and LeavingAlpha never divides by zero.
  if (seconds > 0) leaving_.push_back({panel.ref(), now, seconds});
}

float Canvas::LeavingAlpha(const GameObject& go) const {
  for (const Leaving& l : leaving_) {
    if (l.panel.get() != &go) continue;
    // Halfway through, t is 0.5 and the panel shows at 0.25.
    float t = (Time::unscaledTime() - l.start) / l.seconds;
    return t >= 1 ? 0 : (1 - t) * (1 - t);  // quick to start, so the panel coming on reads first
  }
  return 0;
}

void Canvas::Draw(Renderer& r) {
  if (!leaving_.empty()) {
    float now = Time::unscaledTime();
    // A panel switched on again is drawn as an active one, so its entry goes.
    std::erase_if(leaving_, [&](const Leaving& l) { return !l.panel || l.panel->activeSelf() || now - l.start >= l.seconds; });
  }
  r.SetOrder(sortingOrder);
  ForEachGraphic(false, [&](Graphic& g, float alpha) {
    Color tint = g.stateTint;
    tint.a *= alpha;
    g.DrawGraphic(r, g.rect(), tint);
  });
}

Rect Graphic::rect() const { return RectTransform::RectOf(gameObject()); }

}  // namespace engine
