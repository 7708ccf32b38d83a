// `tetherline shot`: renders frames offscreen (SDL's offscreen video driver,
// no display needed) and writes each one as a PNG file.
#include <cstdio>
#include <filesystem>

#include "app/cli.h"
#include "app/screen_options.h"
#include "app/test_scene.h"
#include "app/verbs.h"
#include "engine/platform/sdl_platform.h"
#include "engine/runtime.h"

static int Shot(int argc, char** argv) {
  app::ArgReader args(argc, argv, 1);
  app::ScreenOptions screen;
  int frames = 1;
  std::filesystem::path out = ".";
  std::string scene = "test";
  app::CommonOptions common = app::ParseArgs(args, [&](const std::string& a, app::ArgReader& r) {
    if (a == "--frames") {
      frames = static_cast<int>(r.integer(a, 1, 100000));
    } else if (a == "--out") {
      out = r.value(a);
    } else if (a == "--scene") {
      scene = r.value(a);
      if (scene != "test") throw app::UsageError("--scene: no scene '" + scene + "' (scenes: test)");
    } else {
      return screen.Parse(a, r);
    }
    return true;
  });
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (ec) throw std::runtime_error(out.string() + ": cannot make the folder: " + ec.message());

  engine::RuntimeOptions options;
  options.seed = common.seed;
  options.dataDir = common.dataDir;
  options.contentDir = common.contentDir;
  engine::Runtime rt(options);
  engine::WindowOptions window;
  window.offscreen = true;
  window.audio = false;
  window.width = screen.width > 0 ? screen.width : 1080;
  window.height = screen.width > 0 ? screen.height : 2340;
  engine::SdlPlatform platform(rt, window);
  screen.Apply(rt);
  app::BuildTestScene(rt);
  for (int i = 1; i <= frames; ++i) {
    platform.PumpEvents();
    rt.Frame(1.0f / 60);
    char name[32];
    std::snprintf(name, sizeof name, "frame-%04d.png", i);
    platform.SaveScreenshot(out / name);
  }
  for (const std::string& e : rt.errors()) std::fprintf(stderr, "tetherline shot: %s\n", e.c_str());
  std::printf("tetherline shot: %d frame%s written to %s\n", frames, frames == 1 ? "" : "s", out.string().c_str());
  return rt.errors().empty() ? 0 : 1;
}

static app::VerbRegistration shot({"shot", "renders frames offscreen and writes PNG files",
                                   "[--frames N] [--out DIR] [--scene test] [--size WxH] [--safe-area X,Y,W,H]", Shot});
