/*
 * Steps the Tweens system through a Runtime and checks the values it writes, the callbacks it
 * fires and how many tweens stay active. A test sets up its tweens first and then runs frames of
 * 0.02 s, so every expected value is a matter of counting frames. Getters and setters capture test
 * locals by reference, so those locals must live as long as frames run. The last test needs no
 * runtime and evaluates the easing curves directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/tweens.h"
#include "tests/support/engine_checks.h"

using namespace engine;

TEST(Tweens, SequenceTimingsInGameAndRealTimeUnderSlowMotion) {
  // An interval of 1 s, then a linear float tween of 1 s: done at 2 s of the
  // tween's clock. At time scale 0.2 that is 10 s of real time on game time,
  // and still 2 s on real time.
  struct Case {
    bool unscaled;
    // Half way through the float is 1 + 0.5 = 1.5 s on the tween's clock, which at scale 0.2 takes
    // 1.5 / 0.2 = 7.5 s of real time.
    double realAtHalf, realAtEnd;
  } cases[] = {{false, 7.5, 10.0}, {true, 1.5, 2.0}};
  for (auto c : cases) {
    SCOPED_TRACE(c.unscaled ? "real time" : "game time");
    // A new runtime for each case starts its clocks at zero, which the absolute times in the table
    // rely on.
    Runtime rt(Strict());
    Time::SetTimeScale(0.2f);
    Tweens& tw = rt.GetSystem<Tweens>();
    float value = 0;
    // Negative means not complete yet; the second loop below runs on that.
    double completedAt = -1;
    std::vector<std::string> order;
    tw.Sequence()
        .AppendCallback([&] { order.push_back("start"); })
        .AppendInterval(1)
        .Append(tw.Float([&] { return value; }, [&](float v) { value = v; }, 1, 1).SetEase(Ease::Linear))
        .AppendCallback([&] { order.push_back("after float"); })
        .OnComplete([&] {
          order.push_back("complete");
          completedAt = rt.time().unscaledTime;
        })
        .SetUnscaled(c.unscaled);
    while (rt.time().unscaledTime < c.realAtHalf - 1e-6) rt.Frame(0.02f);
    // The loop above stops 1e-6 early so that rounding in the summed frame times cannot add a
    // frame. On real time one more frame would move the value by 0.02, past this tolerance.
    EXPECT_NEAR(value, 0.5f, 0.01f);
    while (completedAt < 0 && rt.time().unscaledTime < 20) rt.Frame(0.02f);
    // Completion falls on a frame, so it may come up to 0.02 s late. If the sequence never
    // completes, the loop gives up at 20 s and the -1 fails here.
    EXPECT_NEAR(completedAt, c.realAtEnd, 0.021);
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"start", "after float", "complete"}));
    EXPECT_EQ(tw.activeCount(), 0);
  }
}

TEST(Tweens, TransformTweensReachTheirTargetsAndJoinRunsAlongside) {
  Runtime rt(Strict());
  Tweens& tw = rt.GetSystem<Tweens>();
  GameObject& parent = rt.CreateObject("Parent");
  // With the parent away from the origin, world x 12 and local x 2 differ, so the check on
  // position() tells a world move from a local one.
  parent.transform().SetLocalPosition({10, 0, 0});
  GameObject& go = rt.CreateObject("Hand", &parent.transform());
  Color color{1, 0.5f, 0.25f, 1};

  tw.Sequence()
      .Append(tw.Move(go.transform(), {12, 3, 0}, 0.5f))
      .Join(tw.Scale(go.transform(), 2, 0.5f))
      .Append(tw.Rotate(go.transform(), {0, 0, 90}, 0.5f).SetEase(Ease::InOutSine))
      .Append(tw.Fade([&] { return color; }, [&](Color c) { color = c; }, 0, 0.5f));
  // Runs outside the sequence and also ends at 0.2 + 0.3 = 0.5 s. It changes the parent's y, which
  // carries the child along, so only the child's x is checked.
  tw.LocalMove(parent.transform(), {10, 1, 0}, 0.3f).SetDelay(0.2f);
  rt.RunFrames(25, 0.02f);  // 0.5 s: the joined move and scale are done together
  EXPECT_NEAR(go.transform().position().x, 12, 1e-4f);
  EXPECT_NEAR(go.transform().localScale().x, 2, 1e-4f);
  // The sequence needs 0.5 s for the joined pair, then 0.5 s each for rotation and fade. 85 frames
  // make 1.7 s, past its 1.5 s.
  rt.RunFrames(60, 0.02f);
  EXPECT_NEAR(go.transform().rotation().angleZ(), 90, 1e-3f);
  EXPECT_NEAR(parent.transform().localPosition().y, 1, 1e-5f);
  EXPECT_FLOAT_EQ(color.a, 0);
  EXPECT_EQ(color.g, 0.5f);  // a fade leaves the colour itself alone
}

TEST(Tweens, KillEndsWithoutCallbackAndCompleteJumpsToTheEnd) {
  Runtime rt(Strict());
  Tweens& tw = rt.GetSystem<Tweens>();
  float a = 0, b = 0;
  int callbacks = 0;
  Tween& killed = tw.Float([&] { return a; }, [&](float v) { a = v; }, 1, 1).OnComplete([&] { ++callbacks; });
  // A weak handle does not keep the tween alive. The lock() below relies on the tween still
  // running, 0.1 s into its 1 s.
  std::weak_ptr<Tween> done = tw.Float([&] { return b; }, [&](float v) { b = v; }, 5, 1).OnComplete([&] { ++callbacks; }).handle();
  rt.RunFrames(5, 0.02f);
  killed.Kill();
  done.lock()->Complete();
  // Read after the kill. The 60 frames that follow cover 1.2 s, so a tween still running would
  // have carried a on to 1.
  float frozen = a;
  rt.RunFrames(60, 0.02f);
  EXPECT_EQ(a, frozen);
  EXPECT_FLOAT_EQ(b, 5);
  // The one call comes from Complete; the later frames must not report that tween a second time.
  EXPECT_EQ(callbacks, 1);
}

TEST(Tweens, OverlappingShakesAddUpAndReturnToTheStartWhenTheyFadeOut) {
  Runtime rt(Strict());
  Tweens& tw = rt.GetSystem<Tweens>();
  GameObject& cam = rt.CreateObject("Camera");
  const Vector3 start{1, 2, -10};
  cam.transform().SetLocalPosition(start);
  tw.ShakePosition(cam.transform(), 1, {0, 0.1f, 0});
  tw.ShakeRotation(cam.transform(), 1, {0, 0, 5});
  // maxOffset measures the first shake alone, maxOverlap the time after the second has joined.
  float maxOffset = 0, maxOverlap = 0;
  for (int i = 0; i < 15; ++i) {
    rt.Frame(0.02f);
    maxOffset = std::max(maxOffset, std::fabs(cam.transform().localPosition().y - start.y));
  }
  // Starts at 0.3 s and ends at 0.8 s, inside the first shake's 1 s. The next loop runs on to 1.5
  // s, so both are over when the return to the start is checked.
  tw.ShakePosition(cam.transform(), 0.5f, {0, 0.1f, 0}, 10, 90, false, true);  // a second shake joins in
  for (int i = 0; i < 60; ++i) {
    rt.Frame(0.02f);
    Vector3 p = cam.transform().localPosition();
    EXPECT_EQ(p.x, start.x);  // no strength on x
    maxOverlap = std::max(maxOverlap, std::fabs(p.y - start.y));
  }
  // Without a lower bound, a shake that never moved the camera would pass the other checks.
  EXPECT_GT(maxOffset, 0.02f);
  EXPECT_LE(maxOverlap, 0.2f + 1e-5f);  // two strengths at most
  EXPECT_EQ(tw.activeCount(), 0);
  EXPECT_NEAR(cam.transform().localPosition().y, start.y, 1e-5f);
  EXPECT_NEAR(cam.transform().localPosition().z, start.z, 1e-5f);
  EXPECT_NEAR(cam.transform().localRotation().angleZ(), 0, 1e-3f);
}

TEST(Tweens, ShakesFollowTheRunsSeed) {
  auto path = [](uint64_t seed) {
    RuntimeOptions o;
    o.seed = seed;
    Runtime rt(o);
    GameObject& go = rt.CreateObject("Camera");
    rt.GetSystem<Tweens>().ShakePosition(go.transform(), 1, {0.3f, 0.3f, 0}, 10, 90, false, false);
    std::vector<float> xs;
    for (int i = 0; i < 20; ++i) {
      rt.Frame(0.02f);
      // Folds both axes into one number per frame, so that a change in either normally shows in
      // the list.
      xs.push_back(go.transform().localPosition().x + 7 * go.transform().localPosition().y);
    }
    return xs;
  };
  // Vectors of floats compare exactly: one seed must repeat the path to the last bit, not just
  // nearly.
  EXPECT_EQ(path(5), path(5));
  EXPECT_NE(path(5), path(6));
}

TEST(Tweens, TweenOnADestroyedObjectEndsQuietlyAndItsSequenceGoesOn) {
  Runtime rt(Strict());
  Tweens& tw = rt.GetSystem<Tweens>();
  GameObject& enemy = rt.CreateObject("Enemy");
  GameObject& bone = rt.CreateObject("RootBone", &enemy.transform());
  int moveDone = 0, sequenceDone = 0;
  tw.Move(enemy.transform(), {5, 0, 0}, 1).OnComplete([&] { ++moveDone; });
  tw.Sequence().AppendInterval(0.2f).Append(tw.Scale(bone.transform(), Vector3::zero(), 0.25f)).OnComplete([&] { ++sequenceDone; });
  tw.ShakeRotation(bone.transform(), 1, {0, 0, 10});
  rt.RunFrames(15, 0.02f);
  // At 0.3 s all three are under way: the move, the shake, and the bone's scale, which runs from
  // 0.2 s to 0.45 s. The bone is a child of the enemy and goes with it.
  rt.Destroy(enemy);
  rt.RunFrames(60, 0.02f);
  EXPECT_TRUE(rt.errors().empty());
  EXPECT_EQ(moveDone, 0);
  // The sequence steps past the scale it lost and still completes, while the move, cut off before
  // its target, reports nothing.
  EXPECT_EQ(sequenceDone, 1);
  EXPECT_EQ(tw.activeCount(), 0);
}

TEST(Ease, EndsAreFixedAndMidpointsHaveTheirShape) {
  // An Out curve mirrors its In curve, so their midpoints add up to 1: InCubic gives 0.5^3 = 0.125
  // and OutCubic 0.875. InSine is 1 - cos(45 degrees) = 0.29289. The Back curves leave the range 0
  // to 1 on purpose, so callers must not expect a clamped result.
  struct Case {
    Ease ease;
    float mid;
  } cases[] = {{Ease::Linear, 0.5f},     {Ease::InQuad, 0.25f},   {Ease::OutQuad, 0.75f},  {Ease::InOutQuad, 0.5f},
               {Ease::InCubic, 0.125f},  {Ease::OutCubic, 0.875f}, {Ease::InOutCubic, 0.5f}, {Ease::InSine, 0.29289f},
               {Ease::OutSine, 0.70711f}, {Ease::InOutSine, 0.5f}, {Ease::InBack, -0.0877f}, {Ease::OutBack, 1.0877f}};
  for (auto [ease, mid] : cases) {
    SCOPED_TRACE(EnumName(ease));
    EXPECT_NEAR(Evaluate(ease, 0), 0, 1e-5f);
    EXPECT_NEAR(Evaluate(ease, 1), 1, 1e-5f);
    EXPECT_NEAR(Evaluate(ease, 0.5f), mid, 1e-3f);
  }
}
