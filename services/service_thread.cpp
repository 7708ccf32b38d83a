/*
 * Runs posted jobs one at a time on each ServiceThread's own thread, in order of due time on a
 * shared ServiceClock. Post queues a job and Loop takes it out once it is due. On a real clock
 * Loop sleeps until the earliest due time; on a virtual one it wakes when Advance moves the time,
 * and Advance then waits for each attached thread to go idle. The clock must outlive its threads,
 * which refer to it until they detach.
 */
#include "services/service_thread.h"

#include <algorithm>

namespace services {

ServiceClock::ServiceClock(Mode mode) : mode_(mode), start_(std::chrono::steady_clock::now()) {}

double ServiceClock::Now() const {
  if (mode_ == Mode::Real) return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  std::lock_guard lock(mutex_);
  return virtualNow_;
}

void ServiceClock::Advance(double now) {
  if (mode_ != Mode::Virtual) return;
  {
    std::lock_guard lock(mutex_);
    // Time never goes back: advancing to 3 after 5 keeps 5, and the threads are told 5.
    virtualNow_ = std::max(virtualNow_, now);
    now = virtualNow_;
  }
  // The list changes only on the thread that advances the clock (where the
  // services are made and ended), so it is walked without a copy.
  std::lock_guard list(threadsMutex_);
  for (ServiceThread* t : threads_) t->WakeAndWaitIdle(now);
}

void ServiceClock::Attach(ServiceThread* t) {
  std::lock_guard lock(threadsMutex_);
  threads_.push_back(t);
}

void ServiceClock::Detach(ServiceThread* t) {
  std::lock_guard lock(threadsMutex_);
  std::erase(threads_, t);
}

ServiceThread::ServiceThread(std::string name, ServiceClock& clock) : name_(std::move(name)), clock_(clock) {
  seen_ = clock_.Now();
  clock_.Attach(this);
  thread_ = std::thread([this] { Loop(); });
}

ServiceThread::~ServiceThread() {
  clock_.Detach(this);
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void ServiceThread::Post(double delay, std::function<void()> job) {
  double due = clock_.Now() + std::max(0.0, delay);
  {
    std::lock_guard lock(mutex_);
    // The counter makes jobs with equal due times run in posting order.
    jobs_.push(Job{due, nextOrder_++, std::move(job)});
  }
  wake_.notify_all();
}

void ServiceThread::WakeAndWaitIdle(double now) {
  std::unique_lock lock(mutex_);
  seen_ = now;
  wake_.notify_all();
  idle_.wait(lock, [&] { return stop_ || (!running_ && !DueLocked(now)); });
}

void ServiceThread::Loop() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    double now = clock_.mode() == ServiceClock::Mode::Real ? clock_.Now() : seen_;
    if (DueLocked(now)) {
      std::function<void()> run = std::move(const_cast<Job&>(jobs_.top()).run);
      jobs_.pop();
      running_ = true;
      // Unlocked while the job runs, so the job itself can call Post, which takes this mutex.
      lock.unlock();
      run();
      lock.lock();
      running_ = false;
      continue;
    }
    idle_.notify_all();
    if (clock_.mode() == ServiceClock::Mode::Real && !jobs_.empty()) {
      auto wait = std::chrono::duration<double>(jobs_.top().due - now);
      wake_.wait_for(lock, wait);
    } else {
      wake_.wait(lock);
    }
  }
  idle_.notify_all();
}

}  // namespace services
