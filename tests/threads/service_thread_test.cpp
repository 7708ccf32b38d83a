/*
 * Runs jobs on a ServiceThread under both modes of its clock. On the virtual clock the test moves
 * time itself and compares the log with an exact list after each step; on the real clock it waits
 * for the job and compares times. Jobs run off the test's thread, so what they share with it goes
 * through a mutex or an atomic.
 */
#include "services/service_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace {

using services::ServiceClock;
using services::ServiceThread;

struct Log {
  std::mutex m;
  std::vector<std::string> lines;
  void Add(std::string s) {
    std::lock_guard l(m);
    lines.push_back(std::move(s));
  }
  std::vector<std::string> Take() {
    std::lock_guard l(m);
    return std::exchange(lines, {});
  }
};

TEST(ServiceThread, OnAVirtualClockJobsRunWhenTheirTimeHasComeInDueOrder) {
  ServiceClock clock(ServiceClock::Mode::Virtual);
  Log log;
  std::atomic<bool> onItsThread{true};
  {
    ServiceThread thread("test", clock);
    thread.Post(0.5, [&] { log.Add("b"); });
    thread.Post(0.2, [&] {
      log.Add("a");
      // Posted by a job with no delay: due at the clock's time, so it runs in
      // the same step, after the jobs already due by then.
      thread.Post(0, [&] { log.Add("a2"); });
    });
    thread.Post(2.0, [&] {
      onItsThread = thread.OnThisThread();
      log.Add("c");
    });
    // Advance takes the time to reach, not a step: were 0.1, 0.5 and 1.9 added up, the clock would
    // stand at 2.5 and "c", due at 2.0, would already have run.
    clock.Advance(0.1);
    EXPECT_TRUE(log.Take().empty());
    clock.Advance(0.5);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"a", "b", "a2"}));
    clock.Advance(1.9);
    EXPECT_TRUE(log.Take().empty());
    clock.Advance(2.0);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"c"}));
    EXPECT_TRUE(onItsThread);
    thread.Post(10, [&] { log.Add("never"); });
  }  // a job not yet due is dropped with its thread
  EXPECT_TRUE(log.Take().empty());
}

TEST(ServiceThread, OnARealClockAJobRunsOnItsOwnAfterItsDelay) {
  ServiceClock clock(ServiceClock::Mode::Real);
  ServiceThread thread("real", clock);
  std::mutex m;
  std::condition_variable cv;
  bool ran = false;
  double ranAt = 0;
  double postedAt = clock.Now();
  thread.Post(0.05, [&] {
    std::lock_guard l(m);
    ran = true;
    ranAt = clock.Now();
    cv.notify_all();
  });
  // The predicate covers a job that ran before the wait began, and the lock held on return makes
  // ranAt readable.
  std::unique_lock l(m);
  ASSERT_TRUE(cv.wait_for(l, std::chrono::seconds(10), [&] { return ran; }));
  EXPECT_GE(ranAt - postedAt, 0.05);
}

}  // namespace
