#pragma once
// Resumable tasks: C++20 coroutines owned by a component. A task body awaits
// one of the waits below; the runtime resumes it once the wait is over, in the
// frame phase the wait belongs to. A task stops with its owner.
//
//   engine::Task Blink(MyComponent* self) {
//     engine::WaitForSeconds wait(0.5f);   // reusable: await it as often as needed
//     while (true) { self->Toggle(); co_await wait; }
//   }
//   StartCoroutine(Blink(this));
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct WaitState {
  enum class Kind { NextFrame, GameTime, RealTime, EndOfFrame, Until, Done };
  Kind kind = Kind::NextFrame;
  double until = 0;               // game or real time at which the wait is over
  std::function<bool()> predicate;  // Until: resume once it holds
  bool invert = false;              // WaitWhile
  int frame = 0;                    // frame in which the wait began
};

class Task {
 public:
  struct promise_type {
    WaitState wait;
    std::exception_ptr error;
    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      wait.kind = WaitState::Kind::Done;
      return {};
    }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    // Frames come from a per-thread pool, so a task started in a steady
    // frame (a slow motion's reset) allocates nothing.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : handle_(h) {}
  Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) { reset(); handle_ = std::exchange(o.handle_, {}); }
    return *this;
  }
  Task(const Task&) = delete;
  ~Task() { reset(); }
  Handle release() { return std::exchange(handle_, {}); }
  explicit operator bool() const { return bool(handle_); }

 private:
  void reset() { if (handle_) handle_.destroy(); handle_ = {}; }
  Handle handle_;
};

// What StartCoroutine returns: an id to stop the task or to await its end.
struct Coroutine {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const Coroutine&) const = default;
};

namespace task_detail {
double GameTimeNow();
double RealTimeNow();
int FrameNow();
bool IsRunning(Coroutine c);
}  // namespace task_detail

// Base of the waits: each sets the promise's wait state when awaited.
template <class Derived>
struct Awaitable {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
  void await_suspend(Task::Handle h) const {
    static_cast<const Derived*>(this)->Arm(h.promise().wait);
    h.promise().wait.frame = task_detail::FrameNow();
  }
};

struct NextFrame : Awaitable<NextFrame> {
  void Arm(WaitState& w) const { w = {}; }
};

struct WaitForEndOfFrame : Awaitable<WaitForEndOfFrame> {
  void Arm(WaitState& w) const { w = {}; w.kind = WaitState::Kind::EndOfFrame; }
};

// Waits in game time: slow motion stretches it.
struct WaitForSeconds : Awaitable<WaitForSeconds> {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
  void Arm(WaitState& w) const {
    w = {};
    w.kind = WaitState::Kind::GameTime;
    w.until = task_detail::GameTimeNow() + seconds;
  }
};

// Waits in real time: the time scale does not touch it.
struct WaitForSecondsRealtime : Awaitable<WaitForSecondsRealtime> {
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  float seconds;
  void Arm(WaitState& w) const {
    w = {};
    w.kind = WaitState::Kind::RealTime;
    w.until = task_detail::RealTimeNow() + seconds;
  }
};

struct WaitUntil : Awaitable<WaitUntil> {
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  void Arm(WaitState& w) const {
    w = {};
    w.kind = WaitState::Kind::Until;
    w.predicate = predicate;
  }
};

struct WaitWhile : Awaitable<WaitWhile> {
  explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  void Arm(WaitState& w) const {
    w = {};
    w.kind = WaitState::Kind::Until;
    w.predicate = predicate;
    w.invert = true;
  }
};

// Awaiting a started coroutine waits until it has finished or been stopped.
struct WaitForCoroutine : Awaitable<WaitForCoroutine> {
  explicit WaitForCoroutine(Coroutine c) : target(c) {}
  Coroutine target;
  void Arm(WaitState& w) const {
    w = {};
    w.kind = WaitState::Kind::Until;
    Coroutine t = target;
    w.predicate = [t] { return !task_detail::IsRunning(t); };
  }
};

}  // namespace engine
