#pragma once
// The test scene of `tetherline play` and `tetherline shot --scene test`:
// shapes, a rope, a sprite, a title, a radial gauge, a button that counts
// its clicks and a sound toggle. The values below are what a screenshot of
// it must show (window pixels at the reference size, y down).
#include "engine/math.h"

namespace engine {
class Runtime;
}

namespace app {

void BuildTestScene(engine::Runtime& rt);

namespace test_scene {
inline constexpr engine::Color kBackground{0.10f, 0.12f, 0.16f, 1};
inline constexpr engine::Color kGround{0.25f, 0.55f, 0.30f, 1};
inline constexpr engine::Color kBall{0.90f, 0.20f, 0.20f, 1};
inline constexpr engine::Color kButton{0.95f, 0.55f, 0.15f, 1};
// Pixels that show each colour on the first frame at 1080 x 2340.
inline constexpr int kBackgroundPixel[2] = {20, 400};
inline constexpr int kGroundPixel[2] = {100, 2106};
inline constexpr int kBallPixel[2] = {248, 936};
inline constexpr int kButtonPixel[2] = {290, 2040};
// The title's band, where white text must be.
inline constexpr int kTitleTop = 60, kTitleBottom = 240;
}  // namespace test_scene

}  // namespace app
