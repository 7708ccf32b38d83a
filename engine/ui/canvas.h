#pragma once
// Canvas: the root of a screen-space UI tree, covering the reference screen.
// It draws its subtree's graphics in hierarchy order (parents before children,
// siblings in order, so later ones lie on top); canvases with a higher
// sortingOrder draw over lower ones, and every canvas over the world.
// A panel that has just gone off can be kept on screen a moment longer,
// fading out (FadeOut): it is drawn, never pressed.
#include <vector>

#include "engine/game_object.h"
#include "engine/render/drawable.h"

namespace engine {

class Graphic;

class Canvas final : public Drawable {
 public:
  int sortingOrder = 0;

  DrawSpace space() const override { return DrawSpace::Screen; }
  void OnEnable() override;
  void Draw(Renderer& r) override;
  // Keeps drawing `panel`, now inactive, for `seconds` of real time at a
  // falling alpha, in its place in the hierarchy.
  void FadeOut(GameObject& panel, float seconds);

  // Calls fn(graphic, groupAlpha) for each enabled graphic of the subtree in
  // drawing order; with forInput, skips subtrees whose groups block no presses.
  template <class F>
  void ForEachGraphic(bool forInput, F&& fn);

 private:
  friend class UISystem;
  template <class F>
  void Visit(GameObject& go, float alpha, bool forInput, bool leaving, F& fn);
  // How much of a leaving panel still shows, 0 when it is not leaving.
  float LeavingAlpha(const GameObject& go) const;

  struct Leaving {
    Ref<GameObject> panel;
    float start = 0;    // unscaled time it went off
    float seconds = 0;
  };
  std::vector<Leaving> leaving_;
  bool uiRegistered_ = false;
};

}  // namespace engine

#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace engine {

template <class F>
void Canvas::ForEachGraphic(bool forInput, F&& fn) {
  Visit(gameObject(), 1.0f, forInput, false, fn);
}

template <class F>
void Canvas::Visit(GameObject& go, float alpha, bool forInput, bool leaving, F& fn) {
  if (leaving) {
    if (!go.activeSelf()) return;  // inside a leaving panel, its own parts keep their flags
  } else if (!go.activeInHierarchy()) {
    if (forInput || leaving_.empty()) return;
    float left = LeavingAlpha(go);
    if (left <= 0) return;
    alpha *= left;
    leaving = true;
  }
  if (&go != &gameObject() && go.GetComponent<Canvas>()) return;  // a nested canvas draws itself
  for (auto& c : go.components()) {
    if (!c->isAlive() || !c->enabled()) continue;
    if (auto* g = c->As<CanvasGroup>()) {
      if (forInput && !g->blocksRaycasts) return;
      alpha *= g->alpha;
    }
  }
  for (auto& c : go.components()) {
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isAlive() && g->enabled()) fn(*g, alpha);
  }
  for (Transform* child : go.transform().children()) Visit(child->gameObject(), alpha, forInput, leaving, fn);
}

}  // namespace engine
