#pragma once
// Drawable: a component that draws itself each frame. The render system calls
// Draw on every active and enabled drawable, sorted by sortingLayer, then
// orderInLayer, then depth (farther z first), with the renderer already set to
// the drawable's space and sort key.
//
// A drawable joins the render system in OnEnable: a subclass that overrides
// OnEnable calls Drawable::OnEnable() too.
#include "engine/component.h"
#include "engine/field_types.h"
#include "engine/render/renderer.h"

namespace engine {

class Drawable : public Component {
 public:
  int sortingLayer = 0;
  int orderInLayer = 0;

  virtual void Draw(Renderer& renderer) = 0;
  virtual DrawSpace space() const { return DrawSpace::World; }
  void OnEnable() override;

 private:
  friend class RenderSystem;
  bool registered_ = false;
};

// The sort fields every drawable's field table carries.
template <class C>
void DrawOrderFields(FieldBuilder<C>& f) {
  f.template Field<int>("sortingLayer", &C::sortingLayer);
  f.template Field<int>("orderInLayer", &C::orderInLayer);
}

}  // namespace engine
