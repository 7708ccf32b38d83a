/*
 * Works out screen rectangles from the object tree on each call and caches nothing. rect and
 * RectOf climb the parents until a canvas or a root gives the whole reference screen; Layout then
 * places each element inside its parent's rectangle on the way back down.
 */
#include "engine/ui/rect_transform.h"

#include "engine/component_registry.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"

namespace engine {

static Registration<RectTransform> rectTransformReg("RectTransform", [](auto& f) {
  f.Field("anchorMin", &RectTransform::anchorMin);
  f.Field("anchorMax", &RectTransform::anchorMax);
  f.Field("pivot", &RectTransform::pivot);
  f.Field("anchoredPosition", &RectTransform::anchoredPosition);
  f.Field("sizeDelta", &RectTransform::sizeDelta);
});

// In a 1000 by 500 parent at the origin, with anchors and pivot at 0.5, anchoredPosition (10, 0)
// and sizeDelta (100, 100), lo and hi are both (500, 250), the pivot lands on (510, 250) and the
// result is x 460, y 200, 100 by 100.
Rect RectTransform::Layout(Rect parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition,
                           Vector2 sizeDelta) {
  Vector2 lo{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
  Vector2 hi{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
  Vector2 size = hi - lo + sizeDelta;
  Vector2 pivotAt{lo.x + (hi.x - lo.x) * pivot.x + anchoredPosition.x, lo.y + (hi.y - lo.y) * pivot.y + anchoredPosition.y};
  return {pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y};
}

static Rect ScreenRect(const GameObject& go) {
  Vector2 s = go.runtime().GetSystem<RenderSystem>().renderer().referenceSize();
  return {0, 0, s.x, s.y};
}

Rect RectTransform::RectOf(const GameObject& go) {
  if (go.GetComponent<Canvas>()) return ScreenRect(go);
  if (auto rt = go.GetComponent<RectTransform>()) return rt->rect();
  const Transform* parent = go.transform().parent();
  // An object without a RectTransform adds nothing of its own and passes its parent's rectangle
  // on.
  return parent ? RectOf(parent->gameObject()) : ScreenRect(go);
}

Rect RectTransform::rect() const {
  const GameObject& go = gameObject();
  if (go.GetComponent<Canvas>()) return ScreenRect(go);
  const Transform* parent = go.transform().parent();
  Rect r = Layout(parent ? RectOf(parent->gameObject()) : ScreenRect(go), anchorMin, anchorMax, pivot, anchoredPosition,
                  sizeDelta);
  Vector3 s = go.transform().localScale();
  if (s.x != 1 || s.y != 1) {
    Vector2 p{r.x + r.width * pivot.x, r.y + r.height * pivot.y};
    // The pivot stays put: x 460, width 100 and pivot 0.5 at scale 2 give x 510 - 50 * 2 = 410 and
    // width 200.
    r = {p.x - (p.x - r.x) * s.x, p.y - (p.y - r.y) * s.y, r.width * s.x, r.height * s.y};
  }
  return r;
}

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {};
  sizeDelta = {};
}

}  // namespace engine
