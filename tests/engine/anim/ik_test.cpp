/*
 * Bends arms and turns heads toward targets and checks the resulting positions and angles by plain
 * geometry. The first tests call SolveTwoBone on a limb directly, with the target and weights as
 * arguments. ArmIK and LookAtIK are then tested as components that take their target from a
 * transform and are solved by Solve or, for ArmIK, also by the frame's LateUpdate. Angles are
 * about the z axis, counterclockwise positive, with the arm at rest pointing down and the head up.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/ik.h"
#include "engine/runtime.h"

using namespace engine;

namespace {

// Shoulder at the origin, upper arm 1 and forearm 0.8 hanging down (-y).
struct Arm {
  // Declared first because the references below are made from it in order, and destroyed last
  // because they point into it.
  Runtime rt;
  GameObject& root = rt.CreateObject("Body");
  GameObject& upper = rt.CreateObject("Arm", &root.transform());
  GameObject& lower = rt.CreateObject("ForeArm", &upper.transform());
  GameObject& hand = rt.CreateObject("Hand", &lower.transform());
  GameObject& target = rt.CreateObject("Target");
  IKLimb limb;
  Arm() {
    lower.transform().SetLocalPosition({0, -1, 0});
    hand.transform().SetLocalPosition({0, -0.8f, 0});
    limb.upper = upper.transform().ref();
    limb.lower = lower.transform().ref();
    limb.end = hand.transform().ref();
    limb.target = target.transform().ref();
  }
  Vector3 handAt() { return hand.transform().position(); }
  // The cross product of upper arm and forearm: its sign tells the side of the bend, and it is 0
  // for a straight arm. With the upper arm at (0, -1) and the forearm turned 90 degrees to (0.8,
  // 0) it is 0.8.
  float elbowBend() {
    Vector2 a = (lower.transform().position() - upper.transform().position()).xy();
    Vector2 b = (handAt() - lower.transform().position()).xy();
    return a.x * b.y - a.y * b.x;
  }
};

}  // namespace

TEST(TwoBoneIK, HandReachesTargetsWithinTheArmsLength) {
  // The hand can reach distances from 1 - 0.8 = 0.2 to 1.8. The last two targets lie close to
  // those limits, at 0.25 and 1.79; the one with a depth of 0.4 is compared in the plane only.
  const Vector3 targets[] = {{1.2f, 0.5f, 0}, {-0.3f, -1.5f, 0}, {0.5f, 0.5f, 0.4f}, {0, 1.79f, 0}, {0.25f, 0, 0}};
  for (Vector3 t : targets) {
    SCOPED_TRACE(testing::Message() << t.x << "," << t.y);
    Arm arm;
    // Gives the elbow a side to keep; a straight arm has none.
    arm.lower.transform().SetLocalRotation(Quaternion::AngleAxis(20, Vector3::forward()));  // bent a little
    SolveTwoBone(arm.limb, t, 1, 0, Quaternion::identity());
    EXPECT_LT(Vector2::Distance(arm.handAt().xy(), t.xy()), 1e-3f);
    // Bone lengths are kept.
    EXPECT_NEAR(Vector3::Distance(arm.upper.transform().position(), arm.lower.transform().position()), 1, 1e-4f);
    EXPECT_GT(arm.elbowBend(), 0) << "the elbow keeps the side it bent to";
  }
}

TEST(TwoBoneIK, OutOfReachStretchesTowardTheTargetAndWeightsBlend) {
  Arm arm;
  SolveTwoBone(arm.limb, {4, 3, 0}, 1, 0, Quaternion::identity());
  // The target is 5 away in the direction (0.8, 0.6), so the straight arm of 1.8 ends at (1.44,
  // 1.08).
  EXPECT_NEAR(arm.handAt().x, 1.8f * 0.8f, 1e-3f);
  EXPECT_NEAR(arm.handAt().y, 1.8f * 0.6f, 1e-3f);

  // Half weight: each bone halfway between the animated and the solved turn.
  Arm half;
  SolveTwoBone(half.limb, {1.8f, 0, 0}, 0.5f, 0, Quaternion::identity());
  // Reaching (1.8, 0) takes a straight arm turned 90 degrees from hanging, and half of that is 45.
  EXPECT_NEAR(half.upper.transform().localRotation().angleZ(), 45, 0.1f);

  // Rotation weight turns the hand toward the target's rotation.
  Arm turned;
  Quaternion aim = Quaternion::AngleAxis(-60, Vector3::forward());
  // With a position weight of 0 the arm stays put, and the hand alone turns half of the -60
  // degrees.
  SolveTwoBone(turned.limb, {0, -1.8f, 0}, 0, 0.5f, aim);
  EXPECT_NEAR(turned.hand.transform().rotation().angleZ(), -30, 0.1f);
}

TEST(ArmIK, SolvesFromTheAnimatedPoseEveryTime) {
  Arm arm;
  auto& ik = arm.root.AddComponent<ArmIK>();
  ik.rightArm = arm.limb;
  ik.rightArm.positionWeight = 0.5f;
  arm.target.transform().SetLocalPosition({1.8f, 0, 0});
  ik.Solve();
  float once = arm.upper.transform().localRotation().angleZ();
  // Starting from its own result, the second call would go from 45 to 67.5 degrees.
  ik.Solve();  // no animation in between: the same answer, not a further half step
  EXPECT_NEAR(arm.upper.transform().localRotation().angleZ(), once, 1e-3f);
  // The frame's LateUpdate solves while enabled, and not once disabled.
  ik.rightArm.positionWeight = 1;
  arm.rt.Frame(0.02f);
  EXPECT_LT(Vector2::Distance(arm.handAt().xy(), {1.8f, 0}), 1e-3f);
  ik.SetEnabled(false);
  // The target moves after the component is disabled, so a hand that followed it would show up in
  // the check.
  arm.target.transform().SetLocalPosition({0, 1.8f, 0});
  arm.rt.Frame(0.02f);
  EXPECT_LT(Vector2::Distance(arm.handAt().xy(), {1.8f, 0}), 1e-3f);
}

TEST(LookAtIK, HeadTurnsTowardTheTargetWithinItsLimit) {
  Runtime rt;
  GameObject& spine = rt.CreateObject("Spine");
  GameObject& head = rt.CreateObject("Head", &spine.transform());
  head.transform().SetLocalPosition({0, 0.5f, 0});
  GameObject& target = rt.CreateObject("Target");
  auto& look = spine.AddComponent<LookAtIK>();
  look.head = head.transform().ref();
  look.spine = spine.transform().ref();
  look.target = target.transform().ref();
  look.maxAngle = 60;

  target.transform().SetLocalPosition({-2, 2.5f, 0});  // 45 degrees left of up
  look.Solve();
  // Seen from the head at (0, 0.5) the target is at (-2, 2), 45 degrees to the left. This is the
  // head's world rotation, so it includes the part the spine has already turned.
  EXPECT_NEAR(head.transform().rotation().angleZ(), 45, 0.5f);
  EXPECT_NEAR(spine.transform().rotation().angleZ(), 45 * look.spineWeight, 0.5f);

  target.transform().SetLocalPosition({5, 0.5f, 0});  // 90 right: clamped
  look.Solve();
  EXPECT_NEAR(head.transform().rotation().angleZ(), -60, 0.5f);
}
