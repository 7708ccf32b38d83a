#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/runtime.h"
#include "tests/support/engine_checks.h"

using namespace engine;

TEST(Transform, WorldPoseComposesThroughParentsAndSetParentKeepsItOrNot) {
  Runtime rt;
  GameObject& parent = rt.CreateObject("parent");
  parent.transform().SetLocalPosition({10, 0, 0});
  parent.transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
  parent.transform().SetLocalScale({2, 2, 2});
  GameObject& child = rt.CreateObject("child", &parent.transform());
  child.transform().SetLocalPosition({1, 0, 0});
  // (1, 0) scaled by 2, turned 90 degrees, moved by 10.
  ExpectNear(child.transform().position(), {10, 2, 0}, 1e-4f);
  ExpectNear(parent.transform().InverseTransformPoint(child.transform().position()), {1, 0, 0}, 1e-4f);
  EXPECT_NEAR(child.transform().rotation().angleZ(), 90, 1e-3);

  child.transform().SetPosition({0, 0, 0});
  ExpectNear(child.transform().position(), {0, 0, 0}, 1e-4f);

  GameObject& other = rt.CreateObject("other");
  other.transform().SetLocalPosition({-5, 5, 0});
  child.transform().SetParent(&other.transform(), true);
  ExpectNear(child.transform().position(), {0, 0, 0}, 1e-4f);
  EXPECT_NEAR(child.transform().rotation().angleZ(), 90, 1e-3) << "the world turn stays too";
  Vector3 local = child.transform().localPosition();
  child.transform().SetParent(&parent.transform(), false);
  EXPECT_EQ(child.transform().localPosition(), local) << "without worldPositionStays the local pose stays";
  EXPECT_EQ(other.transform().childCount(), 0);
  EXPECT_EQ(parent.transform().Find("child"), &child.transform());

  child.transform().SetParent(nullptr, true);
  EXPECT_EQ(parent.transform().childCount(), 0);
  // A parent cannot become its own descendant's child.
  GameObject& a = rt.CreateObject("a");
  GameObject& b = rt.CreateObject("b", &a.transform());
  a.transform().SetParent(&b.transform());
  EXPECT_EQ(a.transform().parent(), nullptr);
}

TEST(Transform, EulerAnglesRoundTrip) {
  for (Vector3 e : {Vector3{0, 0, 45}, Vector3{30, 0, 0}, Vector3{0, 60, 0}, Vector3{10, 20, 30}}) {
    Quaternion q = Quaternion::Euler(e);
    Quaternion back = Quaternion::Euler(q.eulerAngles());
    EXPECT_LT(Quaternion::Angle(q, back), 0.01f) << e.x << " " << e.y << " " << e.z;
  }
  ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up(), 1e-4f);
}

TEST(Transform, EulerZGivesTheBitsOfTheFullProduct) {
  // Angles whose half-angle sine or cosine is zero, signed zeros, NaN and
  // infinities, then a sweep of bit patterns over the whole float range.
  std::vector<float> angles = {0.0f, -0.0f, 360.0f, -360.0f, 180.0f, -180.0f, 90.0f, 720.0f, 1e-45f, -1e-45f, 1e30f,
                               -1e30f, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN()};
  for (uint64_t bits = 0; bits < (1ull << 32); bits += 65537) {
    float f;
    uint32_t b = static_cast<uint32_t>(bits);
    std::memcpy(&f, &b, sizeof f);
    angles.push_back(f);
  }
  for (float ez : angles) {
    Quaternion fast = Quaternion::EulerZ(ez);
    Quaternion full = Quaternion::identity() * Quaternion::AngleAxis(ez, Vector3::forward());
    ASSERT_EQ(std::memcmp(&fast, &full, sizeof fast), 0) << "angle " << ez;
  }
}

// Under a parent stretched unevenly, a turned child's points shear: a point
// still lands where stretching the turned picture puts it, and comes back.
TEST(Transform, PointsUnderAStretchedParentShear) {
  Runtime rt;
  GameObject& wall = rt.CreateObject("wall");
  wall.transform().SetLocalPosition({1, 2, 0});
  wall.transform().SetLocalScale({4, 1, 1});
  GameObject& arm = rt.CreateObject("arm", &wall.transform());
  arm.transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
  GameObject& hand = rt.CreateObject("hand", &arm.transform());
  hand.transform().SetLocalPosition({1, 1, 0});
  // (1, 1) turned 90 degrees is (-1, 1); stretched by 4 in x it is (-4, 1).
  ExpectNear(hand.transform().position(), {-3, 3, 0}, 1e-4f);
  ExpectNear(arm.transform().InverseTransformPoint(hand.transform().position()), {1, 1, 0}, 1e-4f);
  ExpectNear(wall.transform().TransformPoint({0.5f, 0, 0}), {3, 2, 0}, 1e-4f);

  // Under even scales the kept poses compose: mirror-free, turned and halved.
  wall.transform().SetLocalScale({0.5f, 0.5f, 0.5f});
  ExpectNear(hand.transform().position(), {0.5f, 2.5f, 0}, 1e-4f);
  ExpectNear(hand.transform().InverseTransformPoint({0.5f, 2.5f, 0}), {0, 0, 0}, 1e-4f);
}

// The runtime counts moves, so a reader of poses can tell that none changed:
// setting a value to the very bits it holds is no move; a moved parent is one.
TEST(Transform, EveryMoveCountsOnceInTheRuntime) {
  Runtime rt;
  GameObject& parent = rt.CreateObject("parent");
  GameObject& child = rt.CreateObject("child", &parent.transform());
  (void)child.transform().position();  // kept world values below a moved parent
  uint64_t before = rt.poseChanges();
  parent.transform().SetLocalPosition({0, 0, 0});
  parent.transform().SetLocalScale(Vector3::one());
  EXPECT_EQ(rt.poseChanges(), before);
  parent.transform().SetLocalPosition({1, 0, 0});
  EXPECT_EQ(rt.poseChanges(), before + 1);
  child.transform().SetParent(nullptr, false);
  EXPECT_GT(rt.poseChanges(), before + 1);
}
