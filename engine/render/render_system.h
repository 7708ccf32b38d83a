#pragma once
// RenderSystem: the runtime's renderer. Each frame it draws every drawable
// through the main camera, when someone can see the frame. It starts with the
// null backend, which shows nothing, so headless runs (sim, the solver, tests)
// do no drawing work; the platform layer gives it the SDL one.
#include <memory>
#include <vector>

#include "engine/render/drawable.h"
#include "engine/render/renderer.h"
#include "engine/runtime.h"

namespace engine {

class RenderSystem : public System {
 public:
  explicit RenderSystem(Runtime& runtime);
  Renderer& renderer() { return renderer_; }
  void SetBackend(std::unique_ptr<RenderBackend> backend) { renderer_.SetBackend(std::move(backend)); }
  // Draws every frame even to a backend that shows nothing: for tests that
  // look at what the null backend was asked to draw.
  void DrawHeadless(bool on) { drawHeadless_ = on; }

  // The device's safe area in reference-screen pixels (a setting on desktop).
  Rect safeArea() const { return safeArea_; }
  void SetSafeArea(Rect r) { safeArea_ = r; }

  void Add(Drawable& d);
  void Render() override;
  // Draws one frame now (the shot verb and benchmarks).
  void DrawFrame();

 private:
  Runtime& runtime_;
  Renderer renderer_;
  Rect safeArea_;
  bool drawHeadless_ = false;
  std::vector<Ref<Drawable>> drawables_;
};

// The screen as the game sees it: the reference screen and its safe area.
struct Screen {
  static float width();
  static float height();
  static Rect safeArea();
};

}  // namespace engine
