#pragma once
// RectTransform: where a UI element sits inside its parent's rectangle.
// anchorMin and anchorMax are fractions of the parent's rectangle (equal: a
// point; apart: the element stretches with the parent); sizeDelta is the
// size added to the anchors' span; anchoredPosition moves the pivot away
// from its spot between the anchors; pivot is a fraction of the element's
// own rectangle. All in reference-screen pixels, origin bottom left, y up.
// The object's localScale() scales the rectangle about its pivot.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/render/types.h"

namespace engine {

class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100, 100};

  // This element's rectangle on the reference screen.
  Rect rect() const;
  // Stretches the element over its whole parent.
  void Stretch();

  // The anchor maths on its own.
  static Rect Layout(Rect parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition,
                     Vector2 sizeDelta);
  // The rectangle an object's UI content fills: its RectTransform's, the whole
  // screen for a canvas or a root, else its parent's.
  static Rect RectOf(const GameObject& go);
};

}  // namespace engine
