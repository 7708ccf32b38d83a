// `tetherline play`: the game in a window.
#include <cstdio>

#include "app/cli.h"
#include "app/screen_options.h"
#include "app/test_scene.h"
#include "app/verbs.h"
#include "engine/platform/sdl_platform.h"
#include "engine/prefs.h"
#include "engine/runtime.h"
#include "game/data/game_data.h"
#include "game/scenes.h"
#include "services/desktop_platform.h"
#include "services/service_hub.h"

static int Play(int argc, char** argv) {
  app::ArgReader args(argc, argv, 1);
  app::ScreenOptions screen;
  std::string scene = "gameplay";
  bool gizmos = false;
  bool fpsOverlay = false;
  app::CommonOptions common = app::ParseArgs(args, [&](const std::string& a, app::ArgReader& r) {
    if (a == "--gizmos") {
      gizmos = true;
      return true;
    }
    if (a == "--fps-overlay") {
      fpsOverlay = true;
      return true;
    }
    if (a == "--scene") {
      scene = r.value(a);
      if (scene != "test" && scene != "gameplay") {
        throw app::UsageError("--scene: no scene '" + scene + "' (scenes: gameplay, test)");
      }
      return true;
    }
    return screen.Parse(a, r);
  });
  engine::RuntimeOptions options;
  options.seed = common.seed;
  options.dataDir = common.dataDir;
  options.contentDir = common.contentDir;
  options.drawGizmos = gizmos;
  engine::Runtime rt(options);
  engine::WindowOptions window;
  if (screen.width > 0) window.width = screen.width, window.height = screen.height;
  engine::SdlPlatform platform(rt, window);
  screen.Apply(rt);
  if (scene == "test") {
    app::BuildTestScene(rt);
  } else {
    services::ServiceHub& hub = services::ServiceHub::Of(rt);
    hub.Configure(common.services, services::ServiceClock::Mode::Real);
    auto desktop = std::make_unique<services::DesktopPlatform>(rt, common.services.device);
    desktop->allowOpeningAddresses = true;  // still only from a player's click on a button
    hub.SetPlatform(std::move(desktop));
    // The overlay is a stored setting: the flag turns it on (--set-int FpsOverlay=0 in sim, or the store, turns it off).
    if (fpsOverlay) rt.prefs().SetInt(GameData::FPS_OVERLAY_KEY, 1);
    RegisterGameScenes(rt);
    StartServices(rt);
    rt.LoadSceneNow(GameData::GAMEPLAY_SCENE_INDEX);
  }
  platform.Run();
  return 0;
}

static app::VerbRegistration play({"play", "the game in a window (mouse or touch is the finger)",
                                   "[--scene gameplay|test] [--gizmos] [--fps-overlay] [--services FILE] [--size WxH] [--safe-area X,Y,W,H]", Play});
