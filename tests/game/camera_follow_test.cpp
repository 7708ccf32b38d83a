/*
 * Drives the camera's vertical follow in a bare runtime and checks its limits, its pace, the
 * background and the move to the victory point. Rig wires a camera, a hero and three limit
 * markers; the tests then move the hero or call Setup again, run frames and read the camera's
 * position.
 */
#include <gtest/gtest.h>

#include "engine/runtime.h"
#include "game/level/camera_follow.h"

using engine::Vector3;

namespace {
struct Rig {
  engine::Runtime rt;
  CameraFollow* follow = nullptr;
  engine::GameObject* target = nullptr;
  engine::GameObject *min = nullptr, *top = nullptr, *bottom = nullptr;
  Rig(float camY, float targetY) {
    follow = &rt.CreateObject("camera").AddComponent<CameraFollow>();
    follow->transform().SetPosition({2, camY, -20});
    target = &rt.CreateObject("hero");
    target->transform().SetPosition({-3, targetY, 0});
    follow->playerFollowPoint = target->transform().ref();
    follow->speed = 10;
    bottom = &rt.CreateObject("bottom");
    min = &rt.CreateObject("min");
    min->transform().SetPosition({0, 8, 0});
    top = &rt.CreateObject("top");
    top->transform().SetPosition({0, 30, 0});
    // The limits go in as bottom, min, top. With min at 8 and top at 30, a hero at 2 leaves the
    // camera at 8 and one at 50 leaves it at 30.
    follow->Setup({bottom->transform().ref(), min->transform().ref(), top->transform().ref()}, nullptr);
  }
  Vector3 cam() { return follow->transform().position(); }
};
}  // namespace

TEST(CameraFollow, ClampsToTheLevelsLimitsAndNeverMovesSideways) {
  Rig r(10, 2);  // hero below the minimum
  r.rt.RunFrames(120, 1.0f / 60);
  EXPECT_FLOAT_EQ(r.cam().y, 8);
  EXPECT_FLOAT_EQ(r.cam().x, 2);
  r.target->transform().SetPosition({4, 50, 0});
  r.rt.RunFrames(300, 1.0f / 60);
  EXPECT_FLOAT_EQ(r.cam().y, 30);
  EXPECT_FLOAT_EQ(r.cam().x, 2);
}

TEST(CameraFollow, CatchesUpThreeUnitsInAThirdOfASecond) {
  Rig r(10, 13);
  // At speed 10 the 3 units from 10 to 13 take nine frames of 1/30 s; after eight, a steady pace
  // has covered about 2.67 and stands near 12.67.
  r.rt.RunFrames(9, 1.0f / 30);  // 0.3 s
  EXPECT_NEAR(r.cam().y, 13, 1e-4);
  Rig slow(10, 13);
  slow.rt.RunFrames(8, 1.0f / 30);
  EXPECT_LT(slow.cam().y, 12.9f);
}

TEST(CameraFollow, BackgroundRidesWithTheCameraUntilVictory) {
  Rig r(10, 10);
  auto& bg = r.rt.CreateObject("bg");
  bg.transform().SetPosition({1, 50, 5});
  r.follow->Setup({}, bg.transform().ref());
  EXPECT_EQ(bg.transform().parent(), &r.follow->transform());
  EXPECT_FLOAT_EQ(bg.transform().localPosition().y, r.follow->bgLocalYPos);
  auto& victory = r.rt.CreateObject("victory");
  // x is 0 while the camera stands at 2, so reaching this point takes the sideways move that plain
  // following does not make.
  victory.transform().SetPosition({0, 20, -20});
  r.follow->victoryCameraPoint = victory.transform().ref();
  r.follow->OnVictory();
  EXPECT_EQ(bg.transform().parent(), nullptr);
  Vector3 bgAt = bg.transform().position();
  r.rt.RunFrames(120, 1.0f / 60);
  EXPECT_EQ(bg.transform().position(), bgAt);
  EXPECT_NEAR((r.cam() - victory.transform().position()).magnitude(), 0, 1e-3);
}
