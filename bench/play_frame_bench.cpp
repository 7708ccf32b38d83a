// A busy frame of `play` as a player sees it: Level 26 with the hero swinging
// from wall to wall, drawn on the CPU (the SDL backend's canvas, shown through
// SDL's software renderer) into an offscreen window at a phone's half size (540 x 1170)
// and at the full design size (1080 x 2340). The frame time is the whole
// frame: input, physics, game logic and drawing.
#include <benchmark/benchmark.h>

#include "engine/platform/sdl_platform.h"
#include "engine/runtime.h"
#include "game/sim/sim_driver.h"

static void BM_PlayFrame_Swinging(benchmark::State& state) {
  SimOptions o;
  o.setInts = {{"DisplayLevelNumber", 100}, {"TutorialShown", 100}, {"LevelNumber", 25}};
  o.start = true;
  o.untilValue = 1e9;
  constexpr int kWarmUpFrames = 120, kFrames = 1200;
  for (int i = 0; i * 60 < kWarmUpFrames + kFrames; ++i) {
    bool rising = (i / 6) % 2 == 0, left = i % 2 == 0;
    AppendAim(o.input, 2.0 + i, rising ? (left ? 170 : 10) : (left ? 200 : -20), 200, 0.1);
  }
  SimSession session(o);
  engine::WindowOptions window;
  window.offscreen = true;
  window.audio = false;
  window.width = static_cast<int>(state.range(0));
  window.height = static_cast<int>(state.range(1));
  engine::SdlPlatform platform(session.runtime(), window);
  for (int i = 0; i < kWarmUpFrames; ++i) session.Step();
  for (auto _ : state) session.Step();
}
BENCHMARK(BM_PlayFrame_Swinging)->Args({540, 1170})->Args({1080, 2340})->Iterations(1200)->Unit(benchmark::kMillisecond);
