/*
 * Checks pointer input and random numbers. Pushed pointer events wait in a queue until a frame
 * begins, and only then show as down, held or up through the static Input calls or the runtime's
 * input object. The random test draws from three sources side by side and compares them.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/runtime.h"

using namespace engine;

TEST(Input, PressHeldReleaseAcrossFrames) {
  Runtime rt;
  auto& in = rt.input();
  in.Push({PointerEvent::Kind::Down, {540, 1170}});
  rt.Frame(0.01f);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  in.Push({PointerEvent::Kind::Move, {600, 1170}});
  // A press counts as down only in the frame that takes it in, while held lasts until the release.
  rt.Frame(0.01f);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vector3(600, 1170, 0));
  in.Push({PointerEvent::Kind::Up, {600, 1170}});
  rt.Frame(0.01f);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  // A tap inside one frame is both a press and a release.
  in.Push({PointerEvent::Kind::Down, {1, 1}});
  in.Push({PointerEvent::Kind::Up, {1, 1}});
  rt.Frame(0.01f);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST(Input, APressClaimedByTheUiNeverReachesTheGame) {
  Runtime rt;
  auto& in = rt.input();
  in.Push({PointerEvent::Kind::Down, {10, 10}});
  // Called directly and not through rt.Frame, so that the claim can come after the event is taken
  // in and before anything reads it.
  in.BeginFrame();
  in.ClaimPress();
  EXPECT_FALSE(in.down());
  EXPECT_FALSE(in.held());
  in.Push({PointerEvent::Kind::Up, {10, 10}});
  in.BeginFrame();
  // The claim lasts until the release: the game sees no end to a press it never saw begin, while
  // rawUp still reports it.
  EXPECT_FALSE(in.up());
  EXPECT_TRUE(in.rawUp());
}

TEST(Random, SeededAndInRange) {
  // a and b share a seed and must make the same calls in the same order, so each draw from a below
  // is repeated on b. Dropping one would shift b's numbers and break the comparison.
  RandomSource a(42), b(42), c(43);
  bool differs = false;
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int x = a.Range(0, 5);
    EXPECT_EQ(x, b.Range(0, 5));
    differs |= x != c.Range(0, 5);
    ASSERT_GE(x, 0);
    // The upper bound is left out: Range(0, 5) gives 0 to 4, hence the five values counted at the
    // end.
    ASSERT_LT(x, 5);
    seen.insert(x);
    float f = a.Value();
    b.Value();
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 1.0f);
    Vector3 p = a.InsideUnitSphere();
    b.InsideUnitSphere();
    ASSERT_LE(p.sqrMagnitude(), 1.0f);
  }
  EXPECT_TRUE(differs);
  EXPECT_EQ(seen.size(), 5u) << "every value of the range comes up";
  EXPECT_EQ(a.Range(3, 3), 3) << "an empty range gives its minimum";
}
