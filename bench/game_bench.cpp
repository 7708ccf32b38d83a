// A frame of the game headless: the gameplay scene of Level 26 (five enemies)
// with the hero, physics, animation and the screens, drawing to the null
// backend. Three cases: the hero idle, the hero swinging from wall to wall
// once a second, and the hero standing among the five armed enemies, who
// strike, throw and blast at him (he cannot be hurt here, so they go on).
// allocs_per_frame counts operator new per frame.
#include <benchmark/benchmark.h>

#include "engine/alloc_count.h"
#include "engine/runtime.h"
#include "game/level/game_manager.h"
#include "game/player/player.h"
#include "game/sim/sim_driver.h"

namespace {

constexpr int kWarmUpFrames = 120;      // loaded, settled, playing
constexpr int kMeasuredFrames = 20000;  // about 5.5 minutes of play at 60 fps

SimOptions Level26() {
  SimOptions o;
  o.setInts = {{"DisplayLevelNumber", 100}, {"TutorialShown", 100}, {"LevelNumber", 25}};
  o.start = true;
  o.untilValue = 1e9;
  return o;
}

// One shot a second, left wall then right wall: six rising, six falling, so
// the hero keeps swinging across the shaft instead of resting under the ceiling.
void AddSwings(SimOptions& o) {
  for (int i = 0; i * 60 < kWarmUpFrames + kMeasuredFrames; ++i) {
    bool rising = (i / 6) % 2 == 0, left = i % 2 == 0;
    double angle = rising ? (left ? 170 : 10) : (left ? 200 : -20);
    AppendAim(o.input, 2.0 + i, angle, 200, 0.1);
  }
}

template <class Prepare>
void RunFrames(benchmark::State& state, const SimOptions& o, Prepare prepare) {
  SimSession session(o);
  for (int i = 0; i < kWarmUpFrames; ++i) session.Step();
  prepare();
  long before = engine::AllocationsOnThisThread();
  for (auto _ : state) session.Step();
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(engine::AllocationsOnThisThread() - before),
                         benchmark::Counter::kAvgIterations);
}

}  // namespace

void Nothing() {}

static void BM_GameplayFrame_Idle(benchmark::State& state) { RunFrames(state, Level26(), Nothing); }
BENCHMARK(BM_GameplayFrame_Idle)->Iterations(kMeasuredFrames);

static void BM_GameplayFrame_Swinging(benchmark::State& state) {
  SimOptions o = Level26();
  AddSwings(o);
  RunFrames(state, o, Nothing);
}
BENCHMARK(BM_GameplayFrame_Swinging)->Iterations(kMeasuredFrames);

static void BM_GameplayFrame_FiveArmedEnemies(benchmark::State& state) {
  RunFrames(state, Level26(), [] {
    Player& hero = *GameManager::Instance->player;
    hero.healthSystem = nullptr;                 // unhurt, as on a tutorial level
    hero.transform().SetPosition({-1.2f, 0, 0});  // beside the floor's swordsman
  });
}
BENCHMARK(BM_GameplayFrame_FiveArmedEnemies)->Iterations(kMeasuredFrames);
