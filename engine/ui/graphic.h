#pragma once
// Graphic: something a canvas draws in its object's rectangle (images, text).
// raycastTarget graphics catch presses: a press on one is the UI's.
#include "engine/component.h"
#include "engine/render/renderer.h"

namespace engine {

class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;

  Rect rect() const;
  // The tint a button or toggle puts on its graphic for its state.
  Color stateTint = Color::white();

  virtual void DrawGraphic(Renderer& r, Rect rect, Color tint) = 0;
};

}  // namespace engine
