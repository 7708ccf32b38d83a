/*
 * Steps coroutines through frames of fixed length and checks when they resume, stop or stay
 * stopped. The tasks run on a Host component and report through its log or through variables of
 * the test, which reads them between frames. Those variables are passed as pointers, so they must
 * outlive the tasks' last resumption.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime.h"

using namespace engine;

namespace {
struct Host : Component {
  std::vector<std::string> log;
  void LateUpdate() override { log.push_back("LateUpdate"); }
};

Task GameAndRealWaits(Host* h, double* gameDone, double* realDone) {
  co_await WaitForSecondsRealtime(1.0f);
  *realDone = Time::unscaledTime();
  co_await WaitForSeconds(1.0f);
  *gameDone = Time::unscaledTime();
}

Task EndOfFrame(Host* h) {
  h->log.push_back("task start");
  co_await WaitForEndOfFrame();
  h->log.push_back("end of frame");
  co_await NextFrame();
  h->log.push_back("next frame");
}

// The loop has no end of its own; it stops when the coroutine is stopped or its owner is
// deactivated or destroyed.
Task Repeating(int* ticks) {
  WaitForSeconds wait(0.1f);  // one wait object awaited again and again
  while (true) {
    co_await wait;
    ++*ticks;
  }
}
}  // namespace

TEST(Tasks, GameTimeWaitsStretchUnderSlowMotionRealTimeWaitsDoNot) {
  Runtime rt;
  auto& h = rt.CreateObject("h").AddComponent<Host>();
  Time::SetTimeScale(0.2f);
  double real = -1, game = -1;
  h.StartCoroutine(GameAndRealWaits(&h, &game, &real));
  rt.RunFrames(400, 0.02f);  // 8 real seconds
  // A wait can end only when a frame runs, so the tolerance is one 0.02 s frame and a little more.
  EXPECT_NEAR(real, 1.0, 0.021);
  // 1 s of game time at scale 0.2 takes 5 real seconds after the first wait.
  EXPECT_NEAR(game, 6.0, 0.021);
}

TEST(Tasks, EndOfFrameRunsAfterLateUpdateAndNextFrameWaitsAFrame) {
  Runtime rt;
  auto& h = rt.CreateObject("h").AddComponent<Host>();
  h.StartCoroutine(EndOfFrame(&h));
  rt.Frame(0.01f);
  EXPECT_EQ(h.log, (std::vector<std::string>{"task start", "LateUpdate", "end of frame"}));
  rt.Frame(0.01f);
  // The second frame adds two entries: the task resumes first, at index 3, and LateUpdate follows
  // as the last.
  EXPECT_EQ(h.log.back(), "LateUpdate");
  EXPECT_EQ(h.log[3], "next frame");
}

TEST(Tasks, ReusableWaitAndStopping) {
  Runtime rt;
  auto& h = rt.CreateObject("h").AddComponent<Host>();
  int ticks = 0;
  Coroutine c = h.StartCoroutine(Repeating(&ticks));
  rt.RunFrames(50, 0.01f);  // 0.5 s
  // Half a second holds five waits of 0.1 s. One tick either way is allowed, because summed float
  // steps may cross a boundary a frame late.
  EXPECT_NEAR(ticks, 5, 1);
  EXPECT_TRUE(rt.IsTaskRunning(c));
  h.StopCoroutine(c);
  int at = ticks;
  rt.RunFrames(50, 0.01f);
  EXPECT_EQ(ticks, at);
  EXPECT_FALSE(rt.IsTaskRunning(c));
}

TEST(Tasks, TasksStopWhenOwnerIsDeactivatedOrDestroyed) {
  Runtime rt;
  auto& a = rt.CreateObject("a").AddComponent<Host>();
  auto& b = rt.CreateObject("b").AddComponent<Host>();
  int ta = 0, tb = 0;
  a.StartCoroutine(Repeating(&ta));
  b.StartCoroutine(Repeating(&tb));
  rt.RunFrames(20, 0.01f);
  a.gameObject().SetActive(false);
  rt.Destroy(b.gameObject());
  // The counts are taken before another frame runs, so not even one further tick is allowed. From
  // the next frame on b must not be touched, but its counter belongs to the test and stays
  // readable.
  int fa = ta, fb = tb;
  rt.RunFrames(50, 0.01f);
  EXPECT_EQ(ta, fa);
  EXPECT_EQ(tb, fb);
  a.gameObject().SetActive(true);  // reactivation does not resume a stopped task
  rt.RunFrames(50, 0.01f);
  EXPECT_EQ(ta, fa);
}

TEST(Tasks, WaitUntilAndAwaitingAnotherTask) {
  Runtime rt;
  auto& h = rt.CreateObject("h").AddComponent<Host>();
  bool flag = false;
  int stage = 0;
  // The pointers are parameters and not captures because a coroutine copies its parameters into
  // its own frame, while captures stay in the lambda object and die with it.
  auto waiter = [](bool* f, int* s) -> Task {
    co_await WaitUntil([f] { return *f; });
    *s = 1;
  };
  Coroutine inner = h.StartCoroutine(waiter(&flag, &stage));
  auto outer = [](Coroutine c, int* s) -> Task {
    co_await WaitForCoroutine(c);
    *s = 2;
  };
  h.StartCoroutine(outer(inner, &stage));
  rt.RunFrames(5, 0.01f);
  EXPECT_EQ(stage, 0);
  flag = true;
  // The extra frames leave room for the chain: the inner task sees the flag and sets 1, then the
  // outer one resumes and sets 2.
  rt.RunFrames(3, 0.01f);
  EXPECT_EQ(stage, 2);
}

TEST(Tasks, InvokeByNameInGameTimeAndCancel) {
  Runtime rt;
  auto& h = rt.CreateObject("h").AddComponent<Host>();
  int calls = 0;
  Time::SetTimeScale(0.5f);
  h.Invoke("RetractWeb", 0.05f, [&] { ++calls; });
  h.Invoke("Other", 0.05f, [&] { calls += 100; });
  EXPECT_TRUE(h.IsInvoking("RetractWeb"));
  h.CancelInvoke("Other");
  // At scale 0.5 a 0.01 s frame adds 0.005 s of game time. Nine frames fall short of 0.05 s, and
  // two more reach 0.055 s.
  rt.RunFrames(9, 0.01f);  // 0.045 s of game time
  EXPECT_EQ(calls, 0);
  rt.RunFrames(2, 0.01f);
  // Had the cancelled call run, it would have added 100.
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(h.IsInvoking("RetractWeb"));
}
