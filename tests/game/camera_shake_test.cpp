#include <gtest/gtest.h>

#include "engine/runtime.h"
#include "game/level/camera_shake.h"

TEST(CameraShake, ShakesAroundItsPlaceAndComesBackWhenTheShakeFades) {
  engine::Runtime rt;
  auto& shake = rt.CreateObject("camera").AddComponent<CameraShake>();
  EXPECT_EQ(CameraShake::Instance.get(), &shake);
  engine::Vector3 start{0, 11, -20};
  shake.transform().localPosition = start;
  shake.testShake = true;  // the designer's switch shakes once on the next frame
  rt.Frame(1.0f / 60);
  EXPECT_FALSE(shake.testShake);
  rt.RunFrames(5, 1.0f / 60);
  shake.ShakeCamera(0.5f, {0.3f, 0.3f, 0});  // a second shake on top of the first
  float farthest = 0;
  for (int i = 0; i < 30; ++i) {
    rt.Frame(1.0f / 60);
    farthest = std::max(farthest, (shake.transform().localPosition - start).magnitude());
  }
  EXPECT_GT(farthest, 0.05f);
  rt.RunFrames(60, 1.0f / 60);  // past both shakes' ends
  EXPECT_NEAR((shake.transform().localPosition - start).magnitude(), 0, 1e-4);
}
