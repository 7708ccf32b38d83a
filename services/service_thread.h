#pragma once
// The threads the outside-service stand-ins answer on. A stand-in posts a
// job with a latency; the job runs on the service's own thread once the
// latency has passed on the service clock, and hands its result on (through
// the caller's callback, which must not touch the game: the mediation layer
// wraps it in ThreadDispatcher).
//
// The clock is real in `play`. In headless runs and tests it is virtual: the
// main thread moves it to the runtime's time once a frame and waits until the
// jobs that came due have run, so which frame sees a result depends only on
// the seed and the step, and a run replays exactly.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <queue>
#include <string>
#include <thread>
#include <vector>

namespace services {

class ServiceThread;

class ServiceClock {
 public:
  enum class Mode { Real, Virtual };
  explicit ServiceClock(Mode mode);
  Mode mode() const { return mode_; }
  // Seconds since the clock started (real), or the last time advanced to.
  double Now() const;
  // Virtual clock, main thread: moves the time on, then returns once every
  // job due by then (and any due job those post) has run.
  void Advance(double now);

 private:
  friend class ServiceThread;
  void Attach(ServiceThread* t);
  void Detach(ServiceThread* t);

  Mode mode_;
  std::chrono::steady_clock::time_point start_;
  mutable std::mutex mutex_;  // guards virtualNow_
  double virtualNow_ = 0;
  std::mutex threadsMutex_;  // guards threads_
  std::vector<ServiceThread*> threads_;
};

class ServiceThread {
 public:
  ServiceThread(std::string name, ServiceClock& clock);
  ~ServiceThread();  // jobs not yet run are dropped
  ServiceThread(const ServiceThread&) = delete;
  ServiceThread& operator=(const ServiceThread&) = delete;

  // Any thread: run job on this thread delay seconds of service time from now.
  void Post(double delay, std::function<void()> job);
  const std::string& name() const { return name_; }
  // True on this service's own thread (tests and checks).
  bool OnThisThread() const { return std::this_thread::get_id() == thread_.get_id(); }

 private:
  friend class ServiceClock;
  struct Job {
    double due;
    uint64_t order;
    std::function<void()> run;
    bool operator>(const Job& o) const { return due != o.due ? due > o.due : order > o.order; }
  };
  void Loop();
  bool DueLocked(double now) const { return !jobs_.empty() && jobs_.top().due <= now; }
  void WakeAndWaitIdle(double now);

  std::string name_;
  ServiceClock& clock_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::priority_queue<Job, std::vector<Job>, std::greater<Job>> jobs_;
  uint64_t nextOrder_ = 0;
  bool running_ = false;  // a job is running
  bool stop_ = false;
  double seen_ = 0;  // virtual: the time this thread has been moved to
  std::thread thread_;
};

}  // namespace services
