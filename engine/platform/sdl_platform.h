#pragma once
// SdlPlatform: the desktop platform of a runtime. It opens a window (or an
// offscreen one: SDL's offscreen video driver needs no display), gives the
// runtime's render system the SDL backend and its audio system SDL_mixer
// (the null backend stays when no sound device opens), and turns SDL's
// events into the runtime's input, pause and quit:
//  - the left mouse button and the first finger are the primary pointer;
//  - Escape (and a phone's back key) is the back button;
//  - minimising or losing focus pauses, restoring or regaining it resumes;
//  - closing the window quits.
#include <SDL.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/runtime.h"

namespace engine {

class SdlRenderBackend;

struct WindowOptions {
  std::string title = "Tetherline";
  int width = 540, height = 1170;  // half the reference screen fits most desktops
  bool offscreen = false;
  bool audio = true;
};

class SdlPlatform {
 public:
  SdlPlatform(Runtime& runtime, WindowOptions options);
  ~SdlPlatform();
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  // Reads the waiting events into the runtime.
  void PumpEvents();
  // Frames on the real clock until the runtime quits.
  void Run();
  // The last drawn frame as a PNG; throws std::runtime_error on failure.
  void SaveScreenshot(const std::filesystem::path& file);

  // Each pointer event and back press as it goes into the runtime, and each frame's real
  // time as it starts (a session recorder listens to both).
  std::function<void(const PointerEvent&)> onPointer;
  std::function<void()> onBack;
  std::function<void(float realDelta)> onFrame;

  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  bool paused() const { return paused_; }
  const char* audioBackendName() const;

 private:
  void Pointer(PointerEvent::Kind kind, Vector2 windowPixels);
  void SetPaused(bool on);

  Runtime& runtime_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool paused_ = false;
  SDL_FingerID finger_ = 0;
  bool fingerDown_ = false;
};

}  // namespace engine
