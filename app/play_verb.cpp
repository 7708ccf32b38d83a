// `tetherline play`: the game in a window.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/cli.h"
#include "app/screen_options.h"
#include "app/sim_options.h"
#include "app/test_scene.h"
#include "app/verbs.h"
#include "engine/platform/sdl_platform.h"
#include "engine/prefs.h"
#include "engine/runtime.h"
#include "game/data/game_data.h"
#include "game/scenes.h"
#include "game/sim/session_recorder.h"
#include "mediation/custom_ads_script.h"
#include "services/ad_views.h"
#include "services/consent_form_screen.h"
#include "services/desktop_platform.h"
#include "services/service_hub.h"

// Opens a window on a new runtime, puts the test scene or the game into it and runs the window's
// loop until that returns. For the game, the service hub gets its settings, its desktop platform
// and its consent form before a scene is loaded, so scene code finds the services already set up;
// the test scene goes without them. With `--record`, the window's callbacks feed a recorder during
// the loop, and the file is written once the loop is over.
static int Play(int argc, char** argv) {
  app::ArgReader args(argc, argv, 1);
  app::ScreenOptions screen;
  std::string scene = "gameplay";
  bool gizmos = false;
  app::PrefArgs prefs;
  std::filesystem::path record;
  bool skipStartup = false;
  app::ConsentArgs consent;
  app::CommonOptions common = app::ParseArgs(args, [&](const std::string& a, app::ArgReader& r) {
    if (a == "--gizmos") {
      gizmos = true;
      return true;
    }
    if (a == "--record") {
      record = r.value(a);
      return true;
    }
    if (a == "--skip-startup") {
      skipStartup = true;
      return true;
    }
    if (a == "--reset-consent") return consent.Parse(a, r);
    if (a == "--scene") {
      scene = r.value(a);
      if (scene != "test" && scene != "gameplay") {
        throw app::UsageError("--scene: no scene '" + scene + "' (scenes: gameplay, test)");
      }
      return true;
    }
    // Tried in turn, the second only if the first does not know the option. When both return
    // false, ParseArgs reports an unknown argument.
    return prefs.Parse(a, r) || screen.Parse(a, r);
  });
  engine::RuntimeOptions options;
  options.seed = common.seed;
  options.dataDir = common.dataDir;
  options.contentDir = common.contentDir;
  options.drawGizmos = gizmos;
  // Must be declared before the platform, which is built on a reference to it: locals are
  // destroyed in reverse order, so the runtime is still there when the platform goes.
  engine::Runtime rt(options);
  engine::WindowOptions window;
  // The width stays 0 unless `--size` was given, and then both sides are at least 16; otherwise
  // the window keeps its own default size.
  if (screen.width > 0) window.width = screen.width, window.height = screen.height;
  engine::SdlPlatform platform(rt, window);
  screen.Apply(rt);
  prefs.Apply(rt.prefs());  // before any scene reads them, as in `sim`
  if (scene == "test") {
    app::BuildTestScene(rt);
  } else {
    services::ServiceHub& hub = services::ServiceHub::Of(rt);
    hub.Configure(common.services, services::ServiceClock::Mode::Real);
    auto desktop = std::make_unique<services::DesktopPlatform>(rt, common.services.device);
    desktop->allowOpeningAddresses = true;  // still only from a player's click on a button
    hub.SetPlatform(std::move(desktop));
    // The player answers the consent form on a screen of its own.
    engine::Runtime* game = &rt;
    // The lambda copies a plain pointer to the runtime, which is a local of this function, so the
    // presenter must not be called after Play returns.
    hub.consent().SetFormPresenter([game](auto answered) { services::ShowConsentForm(*game, std::move(answered)); });
    // Done ahead of both ways of starting below, so neither the services nor the first scene run
    // before the reset.
    if (consent.reset) TarnwickMediation::CustomAdsScript::ResetConsent();
    RegisterGameScenes(rt);
    services::ShowAdViews(rt);  // a player closes each full-screen ad
    if (skipStartup) {
      // This path passes over the splash scene, which otherwise waits for the services, so they
      // are started here before the gameplay scene loads.
      StartServices(rt);
      rt.LoadSceneNow(GameData::GAMEPLAY_SCENE_INDEX);
    } else {
      rt.LoadSceneNow(GameData::SPLASH_SCENE_INDEX);  // the splash opens the game once the services are up
    }
  }
  SessionRecorder recorder;
  // Append mode creates a missing file but leaves an existing recording untouched while the
  // session is being played.
  if (!record.empty()) {
    // A file that cannot be written fails now, not after the session is played.
    if (!std::ofstream(record, std::ios::app)) throw SimInputError(record.string() + ": cannot write the recorded session");
    // The callbacks hold the recorder by reference. It is declared after the platform and so
    // destroyed before it, which is fine as long as they fire only from within Run. Without
    // `--record` they are left unset and nothing is collected.
    platform.onPointer = [&](const engine::PointerEvent& e) { recorder.Pointer(e); };
    platform.onBack = [&] { recorder.Back(); };
    platform.onFrame = [&](float realDelta) { recorder.Frame(realDelta); };
  }
  platform.Run();
  if (!record.empty()) {
    // An exception out of Run skips this step, so a session that ends that way leaves no
    // recording.
    recorder.Write(record);
    // The seed is part of the printed command because a replay without it would use the default of
    // 1, and the run's random source would then differ from the recorded one.
    std::printf("recorded %zu frames: replay with `tetherline sim --seed %llu --input %s` on the progress play started from\n",
                recorder.frameTimes().size(), static_cast<unsigned long long>(common.seed), record.string().c_str());
  }
  return 0;
}

static app::VerbRegistration play({"play", "the game in a window (mouse or touch is the finger)",
                                   std::string("[--scene gameplay|test] [--skip-startup] [--reset-consent] [--gizmos] "
                                               "[--services FILE] [--size WxH] "
                                               "[--safe-area X,Y,W,H] [--record FILE] ") +
                                       app::kPrefUsage,
                                   Play});
