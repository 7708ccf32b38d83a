// Steady-state frames must not allocate: count every operator new.
#include <gtest/gtest.h>

#include "engine/alloc_count.h"
#include "engine/runtime.h"

using namespace engine;

namespace {
// Uses all three frame hooks and changes the transform in two of them, so the measured frames do
// real work.
struct Busy : Component {
  float t = 0;
  void Update() override { t += Time::deltaTime(); }
  void FixedUpdate() override { transform().SetLocalPosition(transform().localPosition() + Vector3(0.01f, 0, 0)); }
  void LateUpdate() override { transform().SetLocalRotation(Quaternion::Euler(0, 0, t)); }
};
Task Ticker(int* n) {
  // One wait object serves every round of the loop.
  WaitForSeconds w(0.05f);
  while (true) {
    co_await w;
    ++*n;
  }
}
}  // namespace

TEST(FrameLoop, SteadyStateFramesAllocateNothing) {
  Runtime rt;
  int ticks = 0;
  for (int i = 0; i < 1000; ++i) {
    GameObject& go = rt.CreateObject("o");
    auto& b = go.AddComponent<Busy>();
    // Gives 10 of the 1000 objects a ticker.
    if (i % 100 == 0) b.StartCoroutine(Ticker(&ticks));
  }
  rt.RunFrames(5, 1.0f / 60);  // starts, first waits
  long before = AllocationsOnThisThread();
  ASSERT_GT(before, 1000) << "the counter sees the set-up allocations";
  rt.RunFrames(120, 1.0f / 60);
  EXPECT_EQ(AllocationsOnThisThread() - before, 0);
  // 120 frames are 2 s. At three or four frames a wait, ten tickers count some 300 to 400, so 100
  // leaves ample room.
  EXPECT_GT(ticks, 100) << "the tasks did run";
}
