#include "physics_fixture.h"

#include <box2d/b2_world.h>

#include "engine/physics/physics_world.h"

using namespace physics_test;

namespace {

// A leg of three pieces hinged in a row, the knee with limits and a motor
// holding it still. The pieces are kinematic (moved like animated limbs) or
// dynamic bodies with gravity off.
struct Leg {
  Rigidbody* hips;
  Rigidbody* thigh;
  Rigidbody* shin;
  HingeJoint* hip;
  HingeJoint* knee;

  Leg(Runtime& rt, bool kinematic) {
    auto piece = [&](const char* name, Vector3 at, Vector3 size) -> Rigidbody& {
      GameObject& go = rt.CreateObject(name);
      go.transform().SetLocalPosition(at);
      go.AddComponent<BoxCollider>().size = size;
      auto& rb = go.AddComponent<Rigidbody>();
      rb.isKinematic = kinematic;
      rb.useGravity = false;
      return rb;
    };
    hips = &piece("hips", {0, 0}, {0.4f, 0.4f});
    thigh = &piece("thigh", {0, -0.6f}, {0.2f, 0.6f});
    shin = &piece("shin", {0, -1.2f}, {0.2f, 0.6f});
    hip = &thigh->gameObject().AddComponent<HingeJoint>();
    hip->connectedBody = hips->gameObject().GetComponent<Rigidbody>();
    hip->anchor = {0, 0.3f, 0};
    knee = &shin->gameObject().AddComponent<HingeJoint>();
    knee->connectedBody = thigh->gameObject().GetComponent<Rigidbody>();
    knee->anchor = {0, 0.3f, 0};
    knee->useLimits = true;
    knee->limits = {-10, 60};
    knee->useMotor = true;
    knee->motor = {0, 0.5f};
  }
  std::array<Rigidbody*, 3> pieces() const { return {hips, thigh, shin}; }

  // Somewhere else, the thigh turned 40 degrees and the shin turned back and
  // pulled 0.2 m off its knee: nothing like the pose the hinges were made in.
  void Pose(float t) {
    auto put = [](Rigidbody* rb, Vector3 at, float angle) {
      rb->transform().SetPosition(at);
      rb->transform().SetRotation(Quaternion::AngleAxis(angle, Vector3::forward()));
    };
    put(hips, Vector3(1, 0.5f) * t, 0);
    put(thigh, Vector3(1.2f, -0.1f) * t + Vector3(0, -0.6f), 40 * t);
    put(shin, Vector3(1.6f, -0.2f) * t + Vector3(0, -1.2f), -30 * t);
  }
  void Fall() {
    for (Rigidbody* rb : pieces()) {
      rb->isKinematic = false;
      rb->useGravity = true;
    }
  }
};

int JointsInBox2D(Runtime& rt) { return rt.GetSystem<PhysicsWorld>().box2d().GetJointCount(); }

}  // namespace

using PhysicsJoints = PhysicsTest;

// The hinges between animated limbs stay out of Box2D's world; when the limbs
// fall they go back in as they were first made, so the leg moves to the bit as
// one whose hinges were always in the world, however far the animation took it.
TEST_F(PhysicsJoints, HingesBetweenKinematicLimbsComeBackAsFirstMade) {
  Leg animated(rt, true);
  Steps(3);
  EXPECT_TRUE(animated.hip->isJoined());
  EXPECT_TRUE(animated.knee->isJoined());
  EXPECT_EQ(JointsInBox2D(rt), 0);
  for (int i = 1; i <= 5; ++i) {
    animated.Pose(i / 5.0f);
    Steps(1);
  }
  EXPECT_NEAR(animated.hip->angle(), 40, 1e-3);  // against the pose the hinge was made in
  EXPECT_NEAR(animated.knee->angle(), -70, 1e-3);

  Runtime other{Rethrowing()};
  Leg simulated(other, false);
  other.RunFrames(3, 0.02f);
  EXPECT_EQ(JointsInBox2D(other), 2);

  // The same step: the last pose, and the fall.
  animated.Pose(1);
  animated.Fall();
  simulated.Pose(1);
  simulated.Fall();
  for (int i = 0; i < 60; ++i) {
    Steps(1);
    other.RunFrames(1, 0.02f);
    for (size_t p = 0; p < 3; ++p) {
      const Transform& a = animated.pieces()[p]->transform();
      const Transform& s = simulated.pieces()[p]->transform();
      ASSERT_EQ(a.position(), s.position()) << "piece " << p << " step " << i;
      ASSERT_EQ(a.angleZ(), s.angleZ()) << "piece " << p << " step " << i;
    }
  }
  EXPECT_EQ(JointsInBox2D(rt), 2);
  // The hinges pulled the pieces together again and the knee back within its limits.
  Vector3 knee = animated.shin->transform().TransformPoint(animated.knee->anchor);
  EXPECT_NEAR((knee - animated.thigh->transform().TransformPoint({0, -0.3f, 0})).magnitude(), 0, 0.02f);
  EXPECT_GT(animated.knee->angle(), -12);

  for (Rigidbody* rb : animated.pieces()) rb->isKinematic = true;  // alive again: out again
  Steps(1);
  EXPECT_EQ(JointsInBox2D(rt), 0);
  EXPECT_TRUE(animated.knee->isJoined());
}

// Out of the world a joint feels nothing: one that breaks at any pull holds
// until a side falls; one removed, or one whose body goes, while out is gone
// cleanly, and one whose body went waits for the next.
TEST_F(PhysicsJoints, JointsOutOfTheWorldBreakAndGoAsTheGameExpects) {
  Leg leg(rt, true);
  leg.hip->breakForce = 0.001f;
  float broke = -1;
  leg.hip->onBreak = [&](float f) { broke = f; };
  leg.Pose(1);  // the anchors far apart: a joint in the world would pull hard
  Steps(20);
  EXPECT_EQ(broke, -1);
  EXPECT_TRUE(leg.hip->isJoined());

  rt.Destroy(*leg.knee);
  Rigidbody* hips = leg.hips;
  hips->SetEnabled(false);
  Steps(1);
  EXPECT_FALSE(leg.thigh->gameObject().GetComponent<HingeJoint>()->isJoined());  // waits for the hips
  EXPECT_FALSE(leg.shin->gameObject().GetComponent<HingeJoint>());
  hips->SetEnabled(true);
  Steps(1);
  EXPECT_TRUE(leg.hip->isJoined());
  EXPECT_EQ(JointsInBox2D(rt), 0);

  leg.thigh->isKinematic = false;  // hangs from the hips, which stay where the animation put them
  leg.thigh->useGravity = true;
  Steps(2);
  EXPECT_GT(broke, 0.001f);
  EXPECT_FALSE(leg.thigh->gameObject().GetComponent<HingeJoint>());
  EXPECT_EQ(JointsInBox2D(rt), 0);
}

// Box2D solves what touches a moving body in one island with everything joined
// to it: while a ball lies on the hips, the hinges below are in its world.
TEST_F(PhysicsJoints, JointsOfAKinematicGroupTouchedByAMovingBodyAreIn) {
  Leg leg(rt, true);
  Steps(2);
  EXPECT_EQ(JointsInBox2D(rt), 0);
  GameObject& ball = Ball("ball", {0, 1}, 0.2f);
  Body(ball);
  Steps(60);
  EXPECT_NEAR(ball.transform().position().y, 0.4f, 0.02f);  // resting on the hips
  EXPECT_EQ(JointsInBox2D(rt), 2);
  rt.Destroy(ball);
  Steps(2);
  EXPECT_EQ(JointsInBox2D(rt), 0);

  // An animation that puts the shin into a crate at once: Box2D finds that
  // contact at the start of the very step, and the hinges are in for it.
  Body(Box("crate", {5, -1}, {0.5f, 0.5f}), false);
  Steps(2);
  EXPECT_EQ(JointsInBox2D(rt), 0);
  for (Rigidbody* rb : leg.pieces()) rb->transform().SetPosition(rb->transform().position() + Vector3(5, 0));
  Steps(1);
  EXPECT_EQ(JointsInBox2D(rt), 2);
}

// A live enemy's rag-doll hinges, between limbs out of the world, cost nothing
// while they wait; the step its limbs come in and fall, so do the hinges.
TEST_F(PhysicsJoints, HingesOfLimbsOutOfTheWorldComeInWithThem) {
  Leg leg(rt, true);
  for (Rigidbody* rb : leg.pieces()) rb->simulated = false;
  Steps(5);
  EXPECT_EQ(JointsInBox2D(rt), 0);
  leg.Fall();
  for (Rigidbody* rb : leg.pieces()) rb->simulated = true;
  Steps(1);
  EXPECT_EQ(JointsInBox2D(rt), 2);
}
