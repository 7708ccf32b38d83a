// `tetherline shot`: renders frames offscreen (SDL's offscreen video driver,
// no display needed) and writes each one as a PNG file.
#include <cstdio>
#include <filesystem>

#include "app/cli.h"
#include "app/screen_options.h"
#include "app/sim_options.h"
#include "app/test_scene.h"
#include "app/verbs.h"
#include "engine/platform/sdl_platform.h"
#include "engine/runtime.h"
#include "engine/resources.h"
#include "services/ad_views.h"

// Renders a chosen number of frames without a display and saves some or all of them as PNG files.
// The gameplay scene goes through a SimSession, which takes the simulation options and steps the
// game; the test scene runs on a plain runtime with a frame loop of its own. Both share the window
// settings, the save helper and the rule for which frames are kept. Folder and arguments are
// checked before any rendering starts.
static int Shot(int argc, char** argv) {
  app::ArgReader args(argc, argv, 1);
  app::ScreenOptions screen;
  int frames = 1;
  std::filesystem::path out = ".";
  std::string scene = "gameplay";
  int every = 1;
  app::SimArgs sim;
  bool showAds = false;
  app::CommonOptions common = app::ParseArgs(args, [&](const std::string& a, app::ArgReader& r) {
    if (a == "--frames") {
      frames = static_cast<int>(r.integer(a, 1, 100000));
    } else if (a == "--out") {
      out = r.value(a);
    } else if (a == "--scene") {
      scene = r.value(a);
      if (scene != "test" && scene != "gameplay") {
        throw app::UsageError("--scene: no scene '" + scene + "' (scenes: gameplay, test)");
      }
    } else if (a == "--show-ads") {
      showAds = true;
    } else if (a == "--every") {
      every = static_cast<int>(r.integer(a, 1, 100000));
    } else if (!sim.Parse(a, r)) {
      // Last in the chain, so a false from here means that nobody knows the option, and ParseArgs
      // reports it.
      return screen.Parse(a, r);
    }
    return true;
  });
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  // A folder that already exists sets no error. A real failure is a runtime_error rather than a
  // usage error, so main prints it without the usage line and returns 1.
  if (ec) throw std::runtime_error(out.string() + ": cannot make the folder: " + ec.message());

  engine::WindowOptions window;
  window.offscreen = true;
  window.audio = false;
  window.width = screen.width > 0 ? screen.width : 1080;
  // Tests the width on purpose: `--size` sets both sides together, so a positive width means the
  // height was given too.
  window.height = screen.width > 0 ? screen.height : 2340;
  auto save = [&](engine::SdlPlatform& platform, int i) {
    char name[32];
    // Zero padding keeps the files in frame order when sorted by name: frame 7 becomes
    // frame-0007.png, and numbers above 9999 simply grow wider.
    std::snprintf(name, sizeof name, "frame-%04d.png", i);
    platform.SaveScreenshot(out / name);
  };

  if (scene == "gameplay") {
    // The level as the game plays it, stepped like `sim` with its scripted input.
    SimOptions o;
    try {
      o = sim.Finish(common);
    } catch (const SimInputError& e) {
      // Rethrown so that main shows the usage as well; a bad simulation option is a command-line
      // mistake at this point.
      throw app::UsageError(e.what());
    }
    // Set after Finish, so that `--frames` decides where the run stops whatever the simulation
    // options asked for.
    o.until = SimOptions::Until::Frames;
    o.untilValue = frames;
    SimSession session(o);
    // As in `play`: the ads are drawn and wait for their close button (the input script may press it).
    if (showAds) services::ShowAdViews(session.runtime());
    // Draws the session's own runtime, so it has to exist before the first Step and be destroyed
    // before the session, as the order of the declarations ensures.
    engine::SdlPlatform platform(session.runtime(), window);
    screen.Apply(session.runtime());
    int written = 0;
    // Counts from 1 and steps before the body runs, so i is the number of the frame just played.
    for (int i = 1; session.Step(); ++i) {
      // Keeps each multiple of `--every` and the final frame too: 10 frames with `--every 4` save
      // 4, 8 and 10.
      if (i % every == 0 || i == frames) {
        save(platform, i);
        ++written;
      }
    }
    std::printf("tetherline shot: %d frame%s written to %s\n", written, written == 1 ? "" : "s", out.string().c_str());
    return 0;
  }

  engine::RuntimeOptions options;
  options.seed = common.seed;
  options.dataDir = common.dataDir;
  options.contentDir = common.contentDir;
  engine::Runtime rt(options);
  engine::SdlPlatform platform(rt, window);
  screen.Apply(rt);
  app::BuildTestScene(rt);
  for (int i = 1; i <= frames; ++i) {
    platform.PumpEvents();
    // A fixed step of a sixtieth of a second makes the scene's time depend on the frame number,
    // not on how long rendering and saving take.
    rt.Frame(1.0f / 60);
    if (i % every == 0 || i == frames) save(platform, i);
  }
  // Errors the runtime collected do not stop the loop; they are listed after it and turn the exit
  // code into 1, while the images stay on disk for a look.
  for (const std::string& e : rt.errors()) std::fprintf(stderr, "tetherline shot: %s\n", e.c_str());
  std::printf("tetherline shot: %d frame%s written to %s\n", frames, frames == 1 ? "" : "s", out.string().c_str());
  return rt.errors().empty() ? 0 : 1;
}

static app::VerbRegistration shot({"shot", "renders frames offscreen and writes PNG files",
                                   std::string("[--frames N] [--every K] [--out DIR] [--scene gameplay|test] [--show-ads] [--size WxH] "
                                               "[--safe-area X,Y,W,H] ") +
                                       app::kSimUsage,
                                   Shot});
