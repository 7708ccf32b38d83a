/*
 * Connects a runtime to an SDL window: drawing and sound go out through backends installed in the
 * runtime's systems, and SDL events come in as pointer, back, pause and quit calls. Run alternates
 * between draining the event queue and drawing one frame, and paces itself by the performance
 * counter. Pointer and SetPaused are the narrow points that mouse, finger and window events pass
 * through, so hooks and duplicate filtering live there. The backends use the SDL renderer, so they
 * are installed after it exists and replaced before it is destroyed.
 */
#include "engine/platform/sdl_platform.h"

#include <cstdlib>
#include <SDL_image.h>

#include <algorithm>
#include <stdexcept>

#include "engine/application_events.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/sdl_audio_backend.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/sdl_render_backend.h"
#include "engine/resources.h"

namespace engine {

namespace {
constexpr int kIdleFrameRate = 30;
}  // namespace

// The destructor does not run when a constructor throws, so each failure below undoes by hand what
// SDL has set up so far. The hints come first because SDL reads the video driver choice while it
// starts the video subsystem.
SdlPlatform::SdlPlatform(Runtime& runtime, WindowOptions options) : runtime_(runtime) {
  if (options.offscreen) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // A plain memory framebuffer: no GL/EGL probing, which costs time and leaks in the GL drivers.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers come as finger events only
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  bool headless = driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy");
  // A headless driver named in SDL_VIDEODRIVER was asked for, so it passes. Only one that SDL
  // picked by itself is refused.
  if (!options.offscreen && headless && !std::getenv("SDL_VIDEODRIVER")) {
    // No display answered, and SDL fell back to a driver nobody can see.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error(std::string("no display to open a window on (SDL found only its '") + driver +
                             "' video driver); `tetherline shot` renders frames without one");
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, flags);
  if (!window_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
  }
  // An offscreen window goes straight to the software renderer. A visible one tries acceleration
  // with vsync first and drops to software if that fails.
  if (!options.offscreen) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error(std::string("cannot make a renderer: ") + SDL_GetError());
  }
  runtime_.GetSystem<RenderSystem>().SetBackend(
      std::make_unique<SdlRenderBackend>(renderer_, runtime_.resources().root() / "fonts"));
  if (options.audio) {
    // When Open gives nothing, the audio system keeps the backend it already has.
    if (auto audio = SdlAudioBackend::Open()) runtime_.GetSystem<AudioSystem>().SetBackend(std::move(audio));
  }
}

SdlPlatform::~SdlPlatform() {
  // The runtime may outlive the window: give it back its headless backends.
  if (auto* audio = runtime_.FindSystem<AudioSystem>(); audio && std::string(audio->backend().name()) != "null") {
    audio->SetBackend(std::make_unique<NullAudioBackend>());
  }
  // This must precede SDL_DestroyRenderer: the backend being replaced was built on renderer_ and
  // would be left with a dead pointer.
  runtime_.GetSystem<RenderSystem>().SetBackend(std::make_unique<NullRenderBackend>());
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

const char* SdlPlatform::audioBackendName() const {
  auto* audio = runtime_.FindSystem<AudioSystem>();
  // "none" means the runtime has no audio system at all; a system that is present but silent
  // reports its backend's own name, "null".
  return audio ? audio->backend().name() : "none";
}

void SdlPlatform::Pointer(PointerEvent::Kind kind, Vector2 windowPixels) {
  // Expects output pixels, as PumpEvents computes them, and maps them to the renderer's screen
  // space. The hook and the input queue get the same mapped point, the hook first.
  Vector2 p = runtime_.GetSystem<RenderSystem>().renderer().WindowToScreenPoint(windowPixels);
  if (onPointer) onPointer({kind, p});
  runtime_.input().Push({kind, p});
}

void SdlPlatform::SetPaused(bool on) {
  // Minimising can send both a minimise and a focus-lost event; the runtime hears only of a real
  // change.
  if (on == paused_) return;
  paused_ = on;
  runtime_.SetApplicationPaused(on);
}

void SdlPlatform::PumpEvents() {
  // The sizes start at 1 so that the division below has a usable divisor even if a query leaves
  // them untouched.
  int windowW = 1, windowH = 1, outW = 1, outH = 1;
  SDL_GetWindowSize(window_, &windowW, &windowH);
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  // Mouse coordinates are window points; drawing is in output pixels (they differ on high-DPI screens).
  auto mouse = [&](int x, int y) { return Vector2(x * float(outW) / windowW, y * float(outH) / windowH); };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        runtime_.Quit();
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Mouse events that SDL makes up from touches are dropped here, or one tap could arrive as
        // both finger and mouse.
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
          Pointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down : PointerEvent::Kind::Up,
                  mouse(e.button.x, e.button.y));
        }
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) Pointer(PointerEvent::Kind::Move, mouse(e.motion.x, e.motion.y));
        break;
      case SDL_FINGERDOWN:
        // The first finger down owns the pointer until it lifts; others are ignored meanwhile.
        // finger_ means something only while fingerDown_ is true. SDL gives finger positions as
        // fractions of the window, so 0.5 on a 1080-pixel output becomes 540.
        if (!fingerDown_) {
          fingerDown_ = true;
          finger_ = e.tfinger.fingerId;
          Pointer(PointerEvent::Kind::Down, {e.tfinger.x * outW, e.tfinger.y * outH});
        }
        break;
      case SDL_FINGERMOTION:
        if (fingerDown_ && e.tfinger.fingerId == finger_) Pointer(PointerEvent::Kind::Move, {e.tfinger.x * outW, e.tfinger.y * outH});
        break;
      case SDL_FINGERUP:
        if (fingerDown_ && e.tfinger.fingerId == finger_) {
          fingerDown_ = false;
          Pointer(PointerEvent::Kind::Up, {e.tfinger.x * outW, e.tfinger.y * outH});
        }
        break;
      case SDL_KEYDOWN:
        // Escape is the desktop's back button.
        if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) {
          if (onBack) onBack();
          runtime_.input().PushBack();
        }
        break;
      case SDL_APP_LOWMEMORY:
        ApplicationEvents::Of(runtime_).RaiseLowMemory();
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        SetPaused(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        SetPaused(false);
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_FOCUS_LOST:
            SetPaused(true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            SetPaused(false);
            break;
        }
        break;
    }
  }
}

void SdlPlatform::Run() {
  Uint64 last = SDL_GetPerformanceCounter();
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  while (!runtime_.quitRequested()) {
    PumpEvents();
    if (paused_) {
      // With a null event SDL leaves what arrives in the queue for the next PumpEvents. The 100 ms
      // limit makes the loop look at quitRequested again even when no event comes.
      SDL_WaitEventTimeout(nullptr, 100);
      last = SDL_GetPerformanceCounter();  // no catching up after a pause
      continue;
    }
    Uint64 now = SDL_GetPerformanceCounter();
    // Seconds since the previous frame began, so the sleep at the end of the last pass is
    // included.
    float realDelta = static_cast<float>((now - last) / frequency);
    if (onFrame) onFrame(realDelta);
    runtime_.Frame(realDelta);
    last = now;
    // Without vsync, about 60 frames a second is plenty, and 30 for a screen at rest.
    const ApplicationRequests& app = runtime_.application();
    // Idle wins over a requested rate. Otherwise a target of 30 gives 30, 120 is capped to 60, and
    // zero or less means 60.
    int rate = app.idle ? kIdleFrameRate : app.targetFrameRate > 0 ? std::min(app.targetFrameRate, 60) : 60;
    Uint64 spent = SDL_GetPerformanceCounter() - now;
    // At 60 frames a second the budget is about 16.7 ms; if 5 ms are spent, 11.7 remain and the
    // delay is 11, the fraction being cut off. Remainders of 2 ms or less are not slept, since a
    // sleep may overrun.
    double left = 1.0 / rate - spent / frequency;
    if (left > 0.002) SDL_Delay(static_cast<Uint32>(left * 1000));
  }
}

void SdlPlatform::SaveScreenshot(const std::filesystem::path& file) {
  int w = 0, h = 0;
  // The picture has the size of the renderer's output, which on a high-DPI screen is larger than
  // the window's size in points.
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) throw std::runtime_error(std::string("screenshot: ") + SDL_GetError());
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0 &&
            IMG_SavePNG(s, file.string().c_str()) == 0;
  // Copy the message before freeing the surface, while it still belongs to the call that failed.
  std::string error = ok ? "" : SDL_GetError();
  SDL_FreeSurface(s);
  if (!ok) throw std::runtime_error(file.string() + ": cannot write screenshot: " + error);
}

}  // namespace engine
