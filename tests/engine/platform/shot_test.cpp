/*
 * Runs the shot command through RunTetherline and checks its exit code and the PNG files it leaves
 * behind. The good run writes into a temporary folder and compares single pixels of the first
 * frame with the positions and colours the test scene declares, so scene and test share one set of
 * numbers. Bad arguments must end with exit code 2.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/test_scene.h"
#include "tests/support/files.h"
#include "tests/support/png_image.h"
#include "tests/support/run_tetherline.h"

namespace fs = std::filesystem;

namespace {

using Png = PngImage;

void ExpectColour(const Png& png, const int (&at)[2], engine::Color want, const char* what) {
  auto got = png.At(at[0], at[1]);
  float w[3] = {want.r, want.g, want.b};
  // Scene colours run from 0 to 1 and PNG channels from 0 to 255, hence the factor. The tolerance
  // takes up rounding: a wanted 0.5 becomes 127.5, so 126 to 129 pass.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], w[i] * 255, 2) << what << " channel " << i;
}
}  // namespace

TEST(ShotVerb, WritesFramesThatShowTheTestScene) {
  using namespace app::test_scene;
  TempDir tmp("shot");
  fs::path out = tmp / "frames";
  ASSERT_EQ(RunTetherline("shot --frames 2 --scene test --out '" + out.string() + "'").exit, 0);
  ASSERT_TRUE(fs::exists(out / "frame-0001.png"));
  ASSERT_TRUE(fs::exists(out / "frame-0002.png"));
  EXPECT_FALSE(fs::exists(out / "frame-0003.png"));

  Png png(out / "frame-0001.png");
  ASSERT_NE(png.s, nullptr) << IMG_GetError();
  EXPECT_EQ(png.s->w, 1080);
  EXPECT_EQ(png.s->h, 2340);
  ExpectColour(png, kBackgroundPixel, kBackground, "background");
  ExpectColour(png, kGroundPixel, kGround, "ground");
  ExpectColour(png, kBallPixel, kBall, "ball");
  ExpectColour(png, kButtonPixel, kButton, "button");
  int white = 0;
  for (int y = kTitleTop; y < kTitleBottom; ++y) {
    for (int x = 0; x < 1080; ++x) white += png.At(x, y) == std::array<int, 3>{255, 255, 255};
  }
  EXPECT_GT(white, 2000) << "no title text";
}

TEST(ShotVerb, BadArgumentsAreUsageErrors) {
  EXPECT_EQ(RunTetherline("shot --frames zero").exit, 2);
  EXPECT_EQ(RunTetherline("shot --frames 0").exit, 2);
  EXPECT_EQ(RunTetherline("shot --scene nowhere").exit, 2);
  EXPECT_EQ(RunTetherline("shot --size 12").exit, 2);
  EXPECT_EQ(RunTetherline("shot --safe-area 1,2,3").exit, 2);
  EXPECT_EQ(RunTetherline("shot --bogus").exit, 2);
}
