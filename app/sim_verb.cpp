// `tetherline sim`: one level headless, scripted input, a JSON-lines trace.
// With --audio the session is heard: it runs at real-time pace through
// SDL_mixer (SDL_AUDIODRIVER=disk with SDL_DISKAUDIOFILE records it).
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/cli.h"
#include "app/sim_options.h"
#include "app/verbs.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sdl_audio_backend.h"
#include "engine/resources.h"
#include "engine/runtime.h"

namespace {

// One frame per frame step of real time, then a moment for the last sounds to ring out.
SimResult RunAloud(const SimOptions& options) {
  SimSession session(options);
  auto start = std::chrono::steady_clock::now();
  for (int frame = 1; session.Step(); ++frame) {
    std::this_thread::sleep_until(start + std::chrono::duration<double>(static_cast<double>(frame) / options.fps));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  return session.Result();
}

void OpenSoundDevice(engine::Runtime& rt) {
  auto backend = engine::SdlAudioBackend::Open();
  if (!backend) throw SimInputError(std::string("--audio: no sound device: ") + SDL_GetError());
  rt.GetSystem<engine::AudioSystem>().SetBackend(std::move(backend));
}

int RunSimVerb(int argc, char** argv) {
  app::SimArgs sim;
  app::ArgReader args(argc, argv, 1);
  bool aloud = false;
  app::CommonOptions common = app::ParseArgs(args, [&](const std::string& a, app::ArgReader& r) {
    if (a == "--audio") return aloud = true;
    return sim.Parse(a, r);
  });
  // Bad content, input scripts and data folders exit 2 (main names the fault).
  SimOptions options = sim.Finish(common);
  if (aloud) options.prepare = OpenSoundDevice;
  SimResult result = aloud ? RunAloud(options) : RunSim(options);
  std::printf("%s\n", result.SummaryLine().c_str());
  return 0;
}

app::VerbRegistration sim({"sim", "one level headless and deterministic, scripted input, a JSON-lines trace",
                           std::string("[--data-dir DIR] [--seed N] [--audio] ") + app::kSimUsage, RunSimVerb});

}  // namespace
