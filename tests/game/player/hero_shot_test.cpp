// The aiming arrow and the web rope show in frames that `tetherline shot`
// renders of a level while the hero aims and shoots.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/files.h"
#include "tests/support/run_tetherline.h"

namespace fs = std::filesystem;

namespace {
// Pixels that are nearly white: the arrow, the rope and its end, and little else.
int WhitePixels(const fs::path& png) {
  SDL_Surface* loaded = IMG_Load(png.string().c_str());
  if (!loaded) return -1;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  int count = 0;
  for (int y = 0; y < s->h; ++y) {
    const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      const Uint8* p = row + x * 4;
      if (p[0] > 215 && p[1] > 215 && p[2] > 215) ++count;
    }
  }
  SDL_FreeSurface(s);
  return count;
}
}  // namespace

TEST(HeroShot, TheArrowShowsWhileAimingAndTheRopeAfterTheShot) {
  TempDir dir("hero-shot");
  // Press at 0.5 s, drag up and to the right, release at 0.9 s.
  std::ofstream(dir / "input.json") << R"([{"at": 0.5, "down": [540, 1170]}, {"at": 0.55, "move": [740, 1370]},
                                          {"at": 0.9, "up": [740, 1370]}])";
  TetherlineRun run = RunTetherline("shot --data-dir '" + (dir / "data").string() + "' --set-int DisplayLevelNumber=9" +
                                     " --set-int TutorialShown=9 --set-int LevelNumber=0 --start --input '" +
                                     (dir / "input.json").string() + "' --frames 70 --every 10 --size 540x1170 --out '" +
                                     (dir / "frames").string() + "'");
  ASSERT_EQ(run.exit, 0) << run.output;
  int before = WhitePixels(dir / "frames" / "frame-0020.png");  // 0.33 s: standing
  int aiming = WhitePixels(dir / "frames" / "frame-0050.png");  // 0.83 s: finger down
  int shot = WhitePixels(dir / "frames" / "frame-0070.png");    // 1.17 s: rope out
  ASSERT_GE(before, 0);
  EXPECT_GT(aiming, before + 150) << "the arrow";
  EXPECT_GT(shot, before + 150) << "the rope";
}
