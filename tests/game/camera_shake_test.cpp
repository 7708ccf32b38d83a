#include <gtest/gtest.h>

#include "engine/runtime.h"
#include "engine/time.h"
#include "game/level/camera_follow.h"
#include "game/level/camera_shake.h"

TEST(CameraShake, ShakesAroundItsPlaceAndComesBackWhenTheShakeFades) {
  engine::Runtime rt;
  auto& shake = rt.CreateObject("camera").AddComponent<CameraShake>();
  EXPECT_EQ(CameraShake::Instance.get(), &shake);
  engine::Vector3 start{0, 11, -20};
  shake.transform().SetLocalPosition(start);
  shake.testShake = true;  // the designer's switch shakes once on the next frame
  rt.Frame(1.0f / 60);
  EXPECT_FALSE(shake.testShake);
  rt.RunFrames(5, 1.0f / 60);
  shake.ShakeCamera(0.5f, {0.3f, 0.3f, 0});  // a second shake on top of the first
  float farthest = 0;
  for (int i = 0; i < 30; ++i) {
    rt.Frame(1.0f / 60);
    farthest = std::max(farthest, (shake.transform().localPosition() - start).magnitude());
  }
  EXPECT_GT(farthest, 0.05f);
  rt.RunFrames(60, 1.0f / 60);  // past both shakes' ends
  EXPECT_NEAR((shake.transform().localPosition() - start).magnitude(), 0, 1e-4);
}

// Below the object that follows the hero, in slow motion after a strike: the
// shake still moves the picture by most of its strength, in real time.
TEST(CameraShake, ShowsUnderTheFollowingCameraWhileTimeIsSlow) {
  engine::Runtime rt;
  auto& rig = rt.CreateObject("rig");
  auto& follow = rig.AddComponent<CameraFollow>();
  auto& hero = rt.CreateObject("hero");
  hero.transform().SetPosition({0, 11, 0});
  follow.playerFollowPoint = hero.transform().ref();
  auto& lens = rt.CreateObject("lens", &rig.transform());
  auto& shake = lens.AddComponent<CameraShake>();
  rt.RunFrames(30, 1.0f / 60);  // settled on the hero
  engine::Time::SetTimeScale(0.2f);
  shake.ShakeCamera(0.3f, {0.2f, 0.2f, 0});
  float farthest = 0;
  for (int i = 0; i < 18; ++i) {  // 0.3 s of real time
    rt.Frame(1.0f / 60);
    farthest = std::max(farthest, (lens.transform().position() - rig.transform().position()).magnitude());
  }
  EXPECT_GT(farthest, 0.1f);
  rt.RunFrames(6, 1.0f / 60);
  EXPECT_NEAR((lens.transform().position() - rig.transform().position()).magnitude(), 0, 1e-4) << "over in real time";
}
