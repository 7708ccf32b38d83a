/*
 * Follows actions from the thread that enqueues them to the main thread of a runtime, where
 * rt.Frame drains the queue. A producer thread has no runtime of its own, so it is handed the
 * queue taken on the main thread and binds to it before its first Enqueue. What an action throws
 * comes back as an ErrorEvent on the runtime's channel, which the fixture collects in failures.
 */
#include "mediation/thread_dispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/event_channel.h"
#include "engine/runtime.h"
#include "mediation/error_event.h"

namespace {

struct Dispatcher : ::testing::Test {
  engine::Runtime rt;
  std::vector<std::string> failures;
  Dispatcher() {
    ThreadDispatcher::Initialize();
    engine::EventChannel<TarnwickMediation::ErrorEvent>::Of(rt).Subscribe(
        [this](const TarnwickMediation::ErrorEvent& e) { failures.push_back(e.message); });
    rt.Frame(1.0f / 60);
  }
};

TEST_F(Dispatcher, ActionsFromEightThreadsRunOnceEachInOrderOnTheMainThread) {
  constexpr int kProducers = 8, kEach = 500;
  const std::thread::id main = std::this_thread::get_id();
  std::vector<std::vector<int>> seen(kProducers);  // touched on the main thread only
  std::atomic<int> offMain{0};
  std::atomic<int> started{0};
  std::vector<std::thread> producers;
  // Taken here because rt is current on this thread; the shared pointer also keeps the queue alive
  // for the producers.
  std::shared_ptr<DispatchQueue> queue = ThreadDispatcher::Queue();
  for (int p = 0; p < kProducers; ++p) {
    producers.emplace_back([&, p] {
      ThreadDispatcher::BindThisThread(queue);
      ++started;
      while (started < kProducers) std::this_thread::yield();  // all at once
      for (int i = 0; i < kEach; ++i) {
        // p and i are copied since the action may run after the loop has moved on; the rest is
        // captured by reference and outlives the frames below.
        ThreadDispatcher::Enqueue([&, p, i] {
          if (std::this_thread::get_id() != main) ++offMain;
          seen[p].push_back(i);
        });
      }
    });
  }
  // Frames run while the producers enqueue.
  auto total = [&] {
    size_t n = 0;
    for (auto& s : seen) n += s.size();
    return n;
  };
  // The frame limit turns a lost action into a failed count instead of an endless loop; 8
  // producers with 500 each make 4000.
  for (int frame = 0; frame < 100000 && total() < size_t(kProducers * kEach); ++frame) rt.Frame(1.0f / 60);
  for (auto& t : producers) t.join();
  // With the producers joined, one more frame would show an action run twice as a size above 500.
  rt.Frame(1.0f / 60);
  EXPECT_EQ(offMain, 0);
  for (int p = 0; p < kProducers; ++p) {
    ASSERT_EQ(seen[p].size(), size_t(kEach)) << "producer " << p;
    for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[p][i], i) << "producer " << p;
  }
  EXPECT_TRUE(failures.empty());
}

TEST_F(Dispatcher, AnActionEnqueuedDuringTheDrainRunsInTheSameFrame) {
  std::vector<std::string> ran;
  ThreadDispatcher::Enqueue([&] {
    ran.push_back("first");
    ThreadDispatcher::Enqueue([&] { ran.push_back("from the drain"); });
  });
  ThreadDispatcher::Enqueue([&] { ran.push_back("second"); });
  rt.Frame(1.0f / 60);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "from the drain"}));
}

TEST_F(Dispatcher, AFrameWithNothingQueuedTakesNoLock) {
  ThreadDispatcher::Enqueue([] {});
  rt.Frame(1.0f / 60);  // enqueue and drain: two locks
  // The counter is cumulative. That it stands at 2 also shows that the fixture's own frame, with
  // nothing queued, took no lock.
  uint64_t before = ThreadDispatcher::Queue()->locksTaken();
  EXPECT_EQ(before, 2u);
  rt.RunFrames(10, 1.0f / 60);
  EXPECT_EQ(ThreadDispatcher::Queue()->locksTaken(), before);
}

TEST_F(Dispatcher, AFailingActionIsReportedOnceAndTheNextRunsInTheSameFrame) {
  int after = 0;
  ThreadDispatcher::Enqueue([] { throw std::runtime_error("the callback broke"); });
  ThreadDispatcher::Enqueue([&] { ++after; });
  rt.Frame(1.0f / 60);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(failures, (std::vector<std::string>{"the callback broke"}));
  // Further frames show that the failed action has left the queue and is not tried again.
  rt.RunFrames(3, 1.0f / 60);
  EXPECT_EQ(failures.size(), 1u);
}

TEST(DispatcherLifetime, ActionsWaitForADispatcherAndALostOneIsMadeAgain) {
  engine::Runtime rt;
  int ran = 0;
  ThreadDispatcher::Enqueue([&] { ++ran; });  // no dispatcher yet
  rt.Frame(1.0f / 60);
  EXPECT_EQ(ran, 0);
  ThreadDispatcher::Initialize();
  ThreadDispatcher::Initialize();  // once only
  rt.Frame(1.0f / 60);
  EXPECT_EQ(ran, 1);
  engine::GameObject* go = rt.Find("Thread Dispatcher");
  ASSERT_NE(go, nullptr);
  // Losing the object ends the initialized state, and the next Initialize makes a dispatcher that
  // drains again, taking ran from 1 to 2.
  rt.Destroy(*go);
  rt.Frame(1.0f / 60);
  EXPECT_FALSE(ThreadDispatcher::IsInitialized());
  ThreadDispatcher::Initialize();
  EXPECT_TRUE(ThreadDispatcher::IsInitialized());
  ThreadDispatcher::Enqueue([&] { ++ran; });
  rt.Frame(1.0f / 60);
  EXPECT_EQ(ran, 2);
}

TEST(DispatcherLifetime, TwoRuntimesOnTwoThreadsAreTwoDispatchers) {
  // Each game drains only its own queue, on its own main thread.
  auto game = [](int& ran, int& elsewhere) {
    engine::Runtime rt;
    ThreadDispatcher::Initialize();
    const std::thread::id main = std::this_thread::get_id();
    // The init-capture calls Queue() on the game's thread, where rt is current, before the
    // producer starts.
    std::thread producer([&, queue = ThreadDispatcher::Queue()] {
      ThreadDispatcher::BindThisThread(queue);
      for (int i = 0; i < 200; ++i) {
        ThreadDispatcher::Enqueue([&] {
          ++ran;
          if (std::this_thread::get_id() != main) ++elsewhere;
        });
      }
    });
    // ran needs no atomic: the actions that raise it run inside Frame, on the thread that tests it
    // here.
    for (int f = 0; f < 100000 && ran < 200; ++f) rt.Frame(1.0f / 60);
    producer.join();
  };
  int ranA = 0, ranB = 0, elsewhereA = 0, elsewhereB = 0;
  std::thread a([&] { game(ranA, elsewhereA); });
  std::thread b([&] { game(ranB, elsewhereB); });
  a.join();
  b.join();
  EXPECT_EQ(ranA, 200);
  EXPECT_EQ(ranB, 200);
  EXPECT_EQ(elsewhereA + elsewhereB, 0);
}

}  // namespace
