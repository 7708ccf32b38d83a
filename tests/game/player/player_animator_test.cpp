/*
 * Turns a hero state, wall and direction into an animation choice and checks what comes out:
 * trigger, target turn, aiming hand and depth sign. The fixture puts the component under test on a
 * hero object and an engine animator on a child model, then joins the two in SetUp. SetAnimation
 * makes its choice at once, so the table tests read public fields without running a frame. The
 * tests of the body's turn and of the hit animation step the runtime, because those results appear
 * over frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "game/player/player_animator.h"

using namespace engine;

namespace {

struct PlayerAnimatorTest : ::testing::Test {
  Runtime rt;
  GameObject& hero = rt.CreateObject("Hero");
  PlayerAnimator& anim = hero.AddComponent<PlayerAnimator>();
  GameObject& model = rt.CreateObject("Model", &hero.transform());
  Animator& animator = model.AddComponent<Animator>();

  void SetUp() override {
    animator.SetController(AnimatorController::Load("Animations/Hero/Controller"));
    anim.Setup(animator.ref<Animator>());
  }
};

// Gives a unit vector in the plane: 0 is straight up, 30 is (0.5, 0.866, 0), negative values lean
// left and 180 is straight down.
Vector3 FromUp(float degreesRight) {
  float r = degreesRight * kDeg2Rad;
  return {std::sin(r), std::cos(r), 0};
}

}  // namespace

TEST_F(PlayerAnimatorTest, SetupStartsWithTheLeftHandAndNegativeDepth) {
  EXPECT_EQ(anim.animator.get(), &animator);
  EXPECT_EQ(anim.aimWithHand, Hand::left);
  EXPECT_EQ(anim.zMultiplier, -1);
  EXPECT_EQ(anim.targetRotation, Quaternion::identity());
  // No Setup call here, so the right hand is the bare default and the left hand seen above comes
  // from Setup.
  PlayerAnimator fresh;
  EXPECT_EQ(fresh.aimWithHand, Hand::right);
  EXPECT_EQ(fresh.rotationSpeed, 15);
}

TEST_F(PlayerAnimatorTest, TriggerTurnAndAimHandByStateWallAndDirection) {
  struct Case {
    PlayerState state;
    WallType wall;
    Vector3 direction;
    const char* trigger;
    float turn;  // degrees about z
    Hand hand;
    int z;
  };
  const Case cases[] = {
      {PlayerState::Swing, WallType::Floor, FromUp(30), "Swing_Up_R", 20, Hand::right, 1},
      {PlayerState::Swing, WallType::Floor, FromUp(-70), "Swing_Up_L", (90 - 160) / 1.5f, Hand::left, 1},
      {PlayerState::Swing, WallType::Floor, Vector3{-1, -1, 0}.normalized(), "Swing_Down_L", 405, Hand::left, 1},
      {PlayerState::Swing, WallType::Ceiling, {1, 0, 0}, "Swing_Side_R", 0, Hand::right, 1},
      {PlayerState::Swing, WallType::Ceiling, FromUp(-100), "Swing_Side_L", 0, Hand::left, 1},
      {PlayerState::Swing, WallType::Floor, Vector3::zero(), "Swing_Up_R", 90 / 1.5f, Hand::right, 1},
      {PlayerState::Idle, WallType::Floor, {-1, 0, 0}, "Idle_Floor_L", 0, Hand::right, -1},
      {PlayerState::Idle, WallType::Floor, {1, 0.2f, 0}, "Idle_Floor_R", 0, Hand::left, -1},
      {PlayerState::Idle, WallType::Ceiling, {-1, 1, 0}, "Idle_Ceiling_L", 0, Hand::left, -1},
      {PlayerState::Idle, WallType::LeftWall, {-1, 0, 0}, "Idle_Wall_L", 0, Hand::left, 1},
      {PlayerState::Idle, WallType::RightWall, {1, 0, 0}, "Idle_Wall_R", 0, Hand::right, 1},
      {PlayerState::FreeFall, WallType::Floor, {0.3f, -5, 0}, "FreeFall_Side_R", 0, Hand::right, 1},
      {PlayerState::Attack, WallType::Floor, FromUp(180 + 49), "Attack_LowKick_L", 0, Hand::left, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trigger);
    // Starts from a turn that no row expects, so a row wanting 0 fails if SetAnimation leaves the
    // target untouched.
    anim.targetRotation = Quaternion::AngleAxis(77, Vector3::forward());
    anim.SetAnimation(c.state, c.wall, c.direction);
    EXPECT_EQ(anim.lastTrigger(), c.trigger);
    EXPECT_TRUE(animator.GetTrigger(Animator::StringToHash(c.trigger)));
    Quaternion expected = Quaternion::AngleAxis(c.turn, Vector3::forward());
    // Compares rotations, not numbers: the row with 405 degrees is met by a turn of 45.
    EXPECT_NEAR(Quaternion::Angle(anim.targetRotation, expected), 0, 0.05f);
    EXPECT_EQ(anim.aimWithHand, c.hand);
    EXPECT_EQ(anim.zMultiplier, c.z);
    // No frame runs here to use the trigger up. Swing_Up_R is expected by two rows, and without
    // the reset the second could pass on what the first one set.
    animator.ResetTrigger(c.trigger);
  }
}

TEST_F(PlayerAnimatorTest, AttackNearStraightDownIsAlwaysALowKick) {
  // Other attack directions draw their kick at random, so many angles are tried to catch a draw
  // that slips into this range.
  for (int i = 0; i < 200; ++i) {
    float off = -50 + i * 0.5f;  // -50 .. 49.5 degrees from straight down
    anim.SetAnimation(PlayerState::Attack, WallType::Ceiling, FromUp(180 + off));
    EXPECT_TRUE(anim.lastTrigger().starts_with("Attack_LowKick_")) << off << ": " << anim.lastTrigger();
  }
}

TEST_F(PlayerAnimatorTest, OtherAttacksAreMostlySideKicks) {
  // The seed makes the counts repeatable. With 3000 draws a share of 0.6 has a standard deviation
  // of about 0.009, so the 0.04 margin is more than four of them.
  Random::InitState(7);
  std::map<std::string, int> counts;
  const int n = 3000;
  for (int i = 0; i < n; ++i) {
    anim.SetAnimation(PlayerState::Attack, WallType::Floor, {1, 0, 0});
    counts[anim.lastTrigger()]++;
  }
  // Must come before the lookups below: operator[] on the map adds a missing key, which would
  // change the size.
  EXPECT_EQ(counts.size(), 3u);
  EXPECT_NEAR(counts["Attack_SideKick_R"] / double(n), 0.6, 0.04);
  EXPECT_NEAR(counts["Attack_AltKick_R"] / double(n), 0.2, 0.04);
  EXPECT_NEAR(counts["Attack_Punch_R"] / double(n), 0.2, 0.04);
}

TEST_F(PlayerAnimatorTest, UnhandledStateAndWallRaise) {
  auto message = [&](PlayerState s, WallType w) -> std::string {
    try {
      anim.SetAnimation(s, w, {1, 0, 0});
    } catch (const std::logic_error& e) {
      return e.what();
    }
    return "no error";
  };
  EXPECT_EQ(message(PlayerState::Dead, WallType::Floor), "Unhandled Case");
  EXPECT_EQ(message(PlayerState::Idle, static_cast<WallType>(9)), "Unhandled Case");
  // An idle hero needs a known wall, while a swing accepts an unknown one.
  EXPECT_EQ(message(PlayerState::Swing, static_cast<WallType>(9)), "no error");
}

TEST_F(PlayerAnimatorTest, BodyTurnsTowardTheTargetEachFrame) {
  anim.SetAnimation(PlayerState::Swing, WallType::Floor, FromUp(30));
  // The share is rotationSpeed times the frame time, 15 * 0.02 = 0.3, so the first step covers 0.3
  // * 20 = 6 degrees.
  rt.Frame(0.02f);  // 0.3 of the way
  float first = hero.transform().localRotation().angleZ();
  EXPECT_NEAR(first, 6, 0.5f);
  // Each frame leaves 0.7 of the gap, and 0.7 to the 30th power is about 0.00002, so what remains
  // is far inside the margin.
  rt.RunFrames(30, 0.02f);
  EXPECT_NEAR(hero.transform().localRotation().angleZ(), 20, 0.05f);
  // Landing turns it back upright.
  anim.SetAnimation(PlayerState::Idle, WallType::Floor, {1, 0, 0});
  rt.RunFrames(30, 0.02f);
  EXPECT_NEAR(hero.transform().localRotation().angleZ(), 0, 0.05f);
}

TEST_F(PlayerAnimatorTest, HitAndEnableDisableReachTheModel) {
  anim.PlayHitAnimation();
  rt.Frame(0.02f);
  EXPECT_EQ(animator.currentStateName(), "HitFall");
  anim.Disable();
  EXPECT_FALSE(animator.enabled());
  anim.Enable();
  EXPECT_TRUE(animator.enabled());
  // Without a model nothing is fired, but the choice is still made.
  anim.animator.reset();
  // The table's first idle row expects the right hand for this same input, whereas Setup had
  // chosen the left.
  anim.SetAnimation(PlayerState::Idle, WallType::Floor, {-1, 0, 0});
  EXPECT_EQ(anim.aimWithHand, Hand::right);
}
