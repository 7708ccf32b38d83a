// A frame of the game headless: the gameplay scene with a five-enemy level,
// the hero, physics, animation and the screens (drawing to the null backend).
#include <benchmark/benchmark.h>

#include "engine/runtime.h"
#include "game/sim/sim_driver.h"

static void BM_GameplayFrame(benchmark::State& state) {
  SimOptions o;
  o.setInts = {{"DisplayLevelNumber", 100}, {"TutorialShown", 100}, {"LevelNumber", 25}};  // Level 26
  o.start = true;
  o.untilValue = 1e9;
  SimSession session(o);
  for (int i = 0; i < 120; ++i) session.Step();  // loaded, settled, playing
  for (auto _ : state) session.Step();
}
BENCHMARK(BM_GameplayFrame);
