/*
 * Joins the render system on first enable; later enables add nothing.
 */
#include "engine/render/drawable.h"

#include "engine/render/render_system.h"
#include "engine/runtime.h"

namespace engine {

void Drawable::OnEnable() {
  if (!registered_) runtime().GetSystem<RenderSystem>().Add(*this);
}

}  // namespace engine
