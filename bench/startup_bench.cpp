// The launch headless, from an empty installation to the gameplay scene's
// first frame: the services scene and the splash built, the start-up
// sequence with consent (answered at once), the splash-ad phase, the
// gameplay scene built. Its fixed waits (the splash's 2 s, the six 1 s steps,
// the bar's second, the half second before the splash ad and its second)
// pass on the virtual clock and cost nothing here, so the time measured is
// the start-up's own work beyond them (and the headless clock's hand-over to
// the service threads each frame, which a real launch does not pay). frames
// counts the frames it took.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/runtime.h"
#include "game/data/game_data.h"
#include "game/sim/sim_driver.h"

namespace {

SimOptions FreshLaunch() {
  SimOptions o;
  o.startup = true;
  o.untilValue = 1e9;
  // The shipped settings, as a launch reads them.
  services::ServicesSettings s = services::LoadServicesSettings(std::filesystem::path(TETHERLINE_CONTENT_DIR) / "services.json");
  s.device.reachability = "on";
  s.consent.answerSeconds = 0;  // the player's reading time is no overhead of ours
  o.services = s;
  return o;
}

}  // namespace

static void BM_StartupOverhead(benchmark::State& state) {
  SimOptions o = FreshLaunch();
  int frames = 0;
  for (auto _ : state) {
    SimSession session(o);
    frames = 0;
    while (session.runtime().activeSceneIndex() != GameData::GAMEPLAY_SCENE_INDEX) {
      if (++frames > 100'000) {
        state.SkipWithError("the gameplay scene never opened");
        return;
      }
      session.Step();
    }
    session.Step();  // the gameplay scene's first frame
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_StartupOverhead)->Unit(benchmark::kMillisecond)->Iterations(5);
