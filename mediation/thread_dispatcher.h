#pragma once
// ThreadDispatcher: the one place where another thread hands work to the main
// thread. Any thread enqueues an action; the main thread runs the queued
// actions once per frame after all frame updates (LateUpdate), oldest first,
// while it holds the queue's lock. The lock is re-entrant, so an action that
// enqueues another from the main thread adds it to the same drain. A frame
// with nothing queued reads one atomic flag and takes no lock. An action that
// throws is reported once (an ErrorEvent on the event channel, with the
// failure's message) and the drain goes on with the next.
//
// The queue belongs to the runtime that drains it, so two runtimes on two
// threads are two games. The main thread reaches its runtime's queue through
// the static calls; any other thread enqueues through a DispatchQueue handle
// taken on the main thread (Queue()), or binds itself to one first
// (BindThisThread) and then uses the static Enqueue.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/component.h"
#include "engine/runtime.h"

class DispatchQueue {
 public:
  // Any thread.
  void Enqueue(std::function<void()> action);
  // Main thread: runs every queued action, and any it enqueues; each failure
  // goes to onFailure with its message.
  void Drain(const std::function<void(const std::string&)>& onFailure);
  // How often the lock has been taken (a frame without work takes none).
  uint64_t locksTaken() const { return locks_.load(); }

 private:
  std::recursive_mutex lock_;
  std::deque<std::function<void()>> actions_;
  std::atomic<bool> empty_{true};  // a hint, written only under the lock
  std::atomic<uint64_t> locks_{0};
};

class ThreadDispatcher : public engine::Component {
 public:
  // Main thread: makes the dispatcher object once (hidden, kept across scene loads).
  static void Initialize();
  static bool IsInitialized();
  // Any thread: the main thread's runtime queue, or the queue this thread is bound to.
  static void Enqueue(std::function<void()> action);
  // Main thread: this runtime's queue, for a thread to hold.
  static std::shared_ptr<DispatchQueue> Queue();
  // Another thread: from now on its static Enqueue goes to this queue.
  static void BindThisThread(std::shared_ptr<DispatchQueue> queue);

  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;
};

// The dispatcher's state in one runtime.
struct DispatcherState : engine::System {
  explicit DispatcherState(engine::Runtime&) {}
  std::shared_ptr<DispatchQueue> queue = std::make_shared<DispatchQueue>();
  bool isInitialized = false;
  static DispatcherState& Of(engine::Runtime& rt) { return rt.GetSystem<DispatcherState>(); }
};
