#include "engine/ui/canvas.h"

#include "engine/component_registry.h"
#include "engine/runtime.h"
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
  if (!uiRegistered_) {
    uiRegistered_ = true;
    runtime().GetSystem<UISystem>().Add(*this);
  }
}

void Canvas::Draw(Renderer& r) {
  r.SetOrder(sortingOrder);
  ForEachGraphic(false, [&](Graphic& g, float alpha) {
    Color tint = g.stateTint;
    tint.a *= alpha;
    g.DrawGraphic(r, g.rect(), tint);
  });
}

Rect Graphic::rect() const { return RectTransform::RectOf(gameObject()); }

}  // namespace engine
