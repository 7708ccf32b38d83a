/*
 * Moves actions from any thread into a runtime's queue and runs them in LateUpdate. The queue
 * lives in DispatcherState, not in the component, and a thread finds it through the current
 * runtime or through its own binding.
 */
#include "mediation/thread_dispatcher.h"

#include <stdexcept>

#include "engine/component_registry.h"
#include "mediation/error_event.h"
#include "engine/game_object.h"

void DispatchQueue::Enqueue(std::function<void()> action) {
  std::lock_guard guard(lock_);  // released on every path, a failed append included
  locks_.fetch_add(1);
  actions_.push_back(std::move(action));
  // Set after the append; a Drain that still reads true leaves the action for the next frame.
  empty_.store(false);
}

void DispatchQueue::Drain(const std::function<void(const std::string&)>& onFailure) {
  if (empty_.load()) return;
  std::lock_guard guard(lock_);
  locks_.fetch_add(1);
  while (!actions_.empty()) {
    // Taken off the queue before it runs, so a throwing action is not run twice and one that
    // enqueues more can change the deque freely. Other threads' Enqueue calls wait until the drain
    // ends.
    std::function<void()> action = std::move(actions_.front());
    actions_.pop_front();
    if (action) {
      try {
        action();
      } catch (const std::exception& e) {
        onFailure(e.what());
      } catch (...) {
        onFailure("an action failed with an unknown error");
      }
    }
    // May be true too early when the action has enqueued another, but the loop tests the deque
    // itself, and the last pass leaves the flag right.
    empty_.store(true);
  }
}

namespace {
thread_local std::weak_ptr<DispatchQueue> boundQueue;
thread_local bool bound = false;
}  // namespace

void ThreadDispatcher::Initialize() {
  engine::Runtime& rt = engine::Runtime::Current();
  DispatcherState& state = DispatcherState::Of(rt);
  if (state.isInitialized) return;
  state.isInitialized = true;
  engine::GameObject& go = rt.CreateObject("Thread Dispatcher");
  rt.DontDestroyOnLoad(go);
  go.AddComponent<ThreadDispatcher>();
}

bool ThreadDispatcher::IsInitialized() { return DispatcherState::Of(engine::Runtime::Current()).isInitialized; }

void ThreadDispatcher::Enqueue(std::function<void()> action) {
  // The separate flag tells a thread that was never bound, which uses the current runtime's queue,
  // from one whose queue is gone, which gets an exception.
  if (bound) {
    auto queue = boundQueue.lock();
    if (!queue) throw std::logic_error("the runtime this thread served has ended");
    queue->Enqueue(std::move(action));
    return;
  }
  Queue()->Enqueue(std::move(action));
}

std::shared_ptr<DispatchQueue> ThreadDispatcher::Queue() { return DispatcherState::Of(engine::Runtime::Current()).queue; }

void ThreadDispatcher::BindThisThread(std::shared_ptr<DispatchQueue> queue) {
  // Held weakly, so a bound thread does not keep an ended runtime's queue alive. Binding null
  // undoes the binding.
  boundQueue = queue;
  bound = queue != nullptr;
}

void ThreadDispatcher::LateUpdate() {
  DispatcherState& state = DispatcherState::Of(runtime());
  engine::Runtime& rt = runtime();  // (a failure is rare: the report may allocate)
  state.queue->Drain([&rt](const std::string& message) { TarnwickMediation::SendErrorEvent(rt, message); });
}

// Lets Initialize make a new dispatcher; actions still queued stay in the state and wait for it.
void ThreadDispatcher::OnDisable() { DispatcherState::Of(runtime()).isInitialized = false; }
void ThreadDispatcher::OnDestroy() { DispatcherState::Of(runtime()).isInitialized = false; }

static engine::Registration<ThreadDispatcher> threadDispatcherReg("ThreadDispatcher", [](auto&) {});
