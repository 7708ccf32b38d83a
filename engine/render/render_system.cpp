/*
 * Keeps the list of drawables and runs a frame: set the camera, open the frame, let each active
 * drawable issue its calls, then close it. Drawing order comes from the sort key set before each
 * Draw, not from the list, which only settles ties.
 */
#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/null_render_backend.h"

namespace engine {

RenderSystem::RenderSystem(Runtime& runtime)
    : runtime_(runtime), renderer_(std::make_unique<NullRenderBackend>()) {
  Vector2 r = renderer_.referenceSize();
  safeArea_ = {0, 0, r.x, r.y};
}

void RenderSystem::Add(Drawable& d) {
  d.registered_ = true;
  drawables_.push_back(d.ref<Drawable>());
}

void RenderSystem::Render() {
  if (drawHeadless_ || renderer_.backend().showsFrames()) DrawFrame();
}

void RenderSystem::DrawFrame() {
  Color background = Color::black();
  // Without a camera the renderer keeps its previous view and the background is black.
  if (Ref<Camera> cam = Camera::main()) {
    renderer_.SetCamera(cam->view());
    background = cam->backgroundColor;
  }
  // Only destroyed drawables leave the list. Disabled ones must stay, because registered_ stops
  // them from being added again.
  std::erase_if(drawables_, [](const Ref<Drawable>& d) { return !d; });
  renderer_.BeginFrame(background);
  for (const Ref<Drawable>& d : drawables_) {
    if (!d->isActiveAndEnabled()) continue;
    renderer_.SetSpace(d->space());
    renderer_.SetOrder(d->sortingLayer, d->orderInLayer, d->transform().position().z);
    runtime_.Guard(*d, "Draw", [&] { d->Draw(renderer_); });
  }
  renderer_.EndFrame();
}

float Screen::width() { return Runtime::Current().GetSystem<RenderSystem>().renderer().referenceSize().x; }
float Screen::height() { return Runtime::Current().GetSystem<RenderSystem>().renderer().referenceSize().y; }
Rect Screen::safeArea() { return Runtime::Current().GetSystem<RenderSystem>().safeArea(); }

}  // namespace engine
