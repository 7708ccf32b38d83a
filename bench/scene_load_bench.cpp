// Loading the gameplay scene as a restart or the next level does: the old
// scene torn down, the screens and the level built, their first frame run
// (Awake, Start, the level's set-up). objects counts what the load built.
#include <benchmark/benchmark.h>

#include "engine/runtime.h"
#include "game/data/game_data.h"
#include "game/sim/sim_driver.h"

static void BM_GameplaySceneLoad(benchmark::State& state) {
  SimOptions o;
  o.setInts = {{"DisplayLevelNumber", 1}, {"TutorialShown", 0}, {"LevelNumber", 0}};  // Tutorial 1
  o.untilValue = 1e9;
  SimSession session(o);
  session.Step();
  engine::Runtime& rt = session.runtime();
  for (auto _ : state) {
    rt.LoadSceneNow(GameData::GAMEPLAY_SCENE_INDEX);
    session.Step();
  }
  state.counters["objects"] = static_cast<double>(rt.objectCount());
}
BENCHMARK(BM_GameplaySceneLoad)->Unit(benchmark::kMillisecond);
