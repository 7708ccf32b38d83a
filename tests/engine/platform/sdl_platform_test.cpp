/*
 * Pushes synthetic SDL events into the queue and checks what the runtime reports once the platform
 * has pumped them. Input takes two steps to show: PumpEvents hands it over, and the next Frame
 * makes it readable through rt.input(). Pause and quit are read straight after PumpEvents, with no
 * frame between.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/platform/sdl_platform.h"
#include "engine/runtime.h"
#include "tests/support/png_image.h"

using namespace engine;

namespace {
struct PauseLog : Component {
  std::vector<bool> pauses;
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

void PushWindowEvent(SDL_Window* w, Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  e.window.windowID = SDL_GetWindowID(w);
  SDL_PushEvent(&e);
}
}  // namespace

// The offscreen driver needs no display; events are pushed as the desktop would send them.
TEST(SdlPlatform, MapsTheMouseEscapeWindowStateAndQuitOntoTheRuntime) {
  Runtime rt;
  auto& log = rt.CreateObject("Log").AddComponent<PauseLog>();
  WindowOptions o;
  o.offscreen = true;
  o.audio = false;
  o.width = 540;
  o.height = 1170;  // half the reference size: a window pixel is two reference pixels
  SdlPlatform platform(rt, o);
  SDL_PumpEvents();
  // Pumping first gathers events that opening the window may itself have caused, so the flush can
  // drop them. A leftover window event could otherwise add an entry to the pause log.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

  // SDL counts y down from the top, so 1170 - 50 is 50 pixels above the bottom. Doubled to
  // reference pixels, (100, 50) reads as (200, 100).
  PushMouseButton(SDL_MOUSEBUTTONDOWN, 100, 1170 - 50);
  platform.PumpEvents();
  rt.Frame(1.0f / 60);
  EXPECT_TRUE(rt.input().down());
  EXPECT_NEAR(rt.input().position().x, 200, 1e-3f);
  EXPECT_NEAR(rt.input().position().y, 100, 1e-3f);  // origin bottom left
  PushMouseButton(SDL_MOUSEBUTTONUP, 120, 1170 - 60);
  platform.PumpEvents();
  rt.Frame(1.0f / 60);
  EXPECT_TRUE(rt.input().up());
  EXPECT_FALSE(rt.input().held());

  SDL_Event escape{};
  escape.type = SDL_KEYDOWN;
  escape.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&escape);
  escape.key.repeat = 1;  // a held key repeats: still one press
  SDL_PushEvent(&escape);
  platform.PumpEvents();
  rt.Frame(1.0f / 60);
  EXPECT_TRUE(rt.input().backPressed()) << "Escape is the back button";
  rt.Frame(1.0f / 60);
  EXPECT_FALSE(rt.input().backPressed()) << "for one frame";

  PushWindowEvent(platform.window(), SDL_WINDOWEVENT_MINIMIZED);
  PushWindowEvent(platform.window(), SDL_WINDOWEVENT_FOCUS_LOST);  // already paused: once only
  platform.PumpEvents();
  EXPECT_TRUE(platform.paused());
  PushWindowEvent(platform.window(), SDL_WINDOWEVENT_RESTORED);
  platform.PumpEvents();
  // Two pausing events and one restore must leave just one true and one false.
  EXPECT_EQ(log.pauses, (std::vector<bool>{true, false}));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  platform.PumpEvents();
  EXPECT_TRUE(rt.quitRequested());
}
