#pragma once
// Canvas: the root of a screen-space UI tree, covering the reference screen.
// It draws its subtree's graphics in hierarchy order (parents before children,
// siblings in order, so later ones lie on top); canvases with a higher
// sortingOrder draw over lower ones, and every canvas over the world.
#include "engine/game_object.h"
#include "engine/render/drawable.h"

namespace engine {

class Graphic;

class Canvas : public Drawable {
 public:
  int sortingOrder = 0;

  DrawSpace space() const override { return DrawSpace::Screen; }
  void OnEnable() override;
  void Draw(Renderer& r) override;

  // Calls fn(graphic, groupAlpha) for each enabled graphic of the subtree in
  // drawing order; with forInput, skips subtrees whose groups block no presses.
  template <class F>
  void ForEachGraphic(bool forInput, F&& fn);

 private:
  friend class UISystem;
  template <class F>
  void Visit(GameObject& go, float alpha, bool forInput, F& fn);
  bool uiRegistered_ = false;
};

}  // namespace engine

#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace engine {

template <class F>
void Canvas::ForEachGraphic(bool forInput, F&& fn) {
  Visit(gameObject(), 1.0f, forInput, fn);
}

template <class F>
void Canvas::Visit(GameObject& go, float alpha, bool forInput, F& fn) {
  if (!go.activeInHierarchy()) return;
  if (&go != &gameObject() && go.GetComponent<Canvas>()) return;  // a nested canvas draws itself
  for (auto& c : go.components()) {
    if (!c->isAlive() || !c->enabled()) continue;
    if (auto* g = dynamic_cast<CanvasGroup*>(c.get())) {
      if (forInput && !g->blocksRaycasts) return;
      alpha *= g->alpha;
    }
  }
  for (auto& c : go.components()) {
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isAlive() && g->enabled()) fn(*g, alpha);
  }
  for (Transform* child : go.transform().children()) Visit(child->gameObject(), alpha, forInput, fn);
}

}  // namespace engine
