// The Runtime's resumable tasks and delayed invocations.
#include <algorithm>
#include <array>
#include <new>
#include <utility>

#include "engine/runtime.h"

namespace engine {

namespace {
// Task frames by size class: blocks of a finished task wait for the next task
// of about the same size. Sanitized builds allocate each frame afresh, so a
// use after free in a frame is still caught.
class FramePool {
 public:
  static constexpr std::size_t kGrain = 64;
  static constexpr std::size_t kClasses = 16;  // frames up to 1 KiB; larger ones are not pooled

  ~FramePool() {
    gone_ = true;  // a frame freed later in the thread's exit goes straight back
    for (Block*& head : free_) {
      while (head) ::operator delete(std::exchange(head, head->next));
    }
  }
  static std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain; }
  void* Take(std::size_t size) {
    std::size_t c = ClassOf(size);
    if (!kPooled || c >= kClasses) return ::operator new(size);
    if (Block* b = free_[c]) {
      free_[c] = b->next;
      return b;
    }
    return ::operator new(c * kGrain);
  }
  void Give(void* frame, std::size_t size) {
    std::size_t c = ClassOf(size);
    if (!kPooled || gone_ || c >= kClasses) return ::operator delete(frame);
    free_[c] = new (frame) Block{free_[c]};
  }

 private:
  struct Block {
    Block* next;
  };
#if defined(__SANITIZE_ADDRESS__)
  static constexpr bool kPooled = false;
#else
  static constexpr bool kPooled = true;
#endif
  std::array<Block*, kClasses> free_{};
  bool gone_ = false;
};
thread_local FramePool tFramePool;
}  // namespace

void* Task::promise_type::operator new(std::size_t size) { return tFramePool.Take(size); }
void Task::promise_type::operator delete(void* frame, std::size_t size) noexcept { tFramePool.Give(frame, size); }

namespace task_detail {
double GameTimeNow() { return Runtime::Current().time().time; }
double RealTimeNow() { return Runtime::Current().time().unscaledTime; }
int FrameNow() { return Runtime::Current().time().frameCount; }
bool IsRunning(Coroutine c) { return Runtime::Current().IsTaskRunning(c); }
}  // namespace task_detail

Coroutine Runtime::StartTask(Component& owner, Task task) {
  Task::Handle h = task.release();
  if (!h) return {};
  if (!owner.alive_ || !owner.gameObject().activeInHierarchy()) {
    h.destroy();
    ReportError(std::string(owner.typeName()) + ".StartCoroutine on '" + owner.gameObject().name + "'",
                "the object is inactive");
    return {};
  }
  uint64_t id = nextTaskId_++;
  tasks_.push_back({id, &owner, h, false, time_.frameCount});
  // A task runs at once up to its first wait.
  h.promise().wait.frame = time_.frameCount;
  h.resume();
  if (h.done()) {
    for (auto& e : tasks_) {
      if (e.id == id) {
        e.stopped = true;
        break;
      }
    }
    if (auto err = h.promise().error) Guard(owner, "task", [&] { std::rethrow_exception(err); });
  }
  return Coroutine{id};
}

void Runtime::StopTask(Coroutine c) {
  for (auto& e : tasks_) {
    if (e.id == c.id) e.stopped = true;
  }
}

void Runtime::StopTasksOf(const Component& owner) {
  for (auto& e : tasks_) {
    if (e.owner == &owner) e.stopped = true;
  }
}

void Runtime::StopTasksOf(const GameObject& owner) {
  for (auto& e : tasks_) {
    if (&e.owner->gameObject() == &owner) e.stopped = true;
  }
}

bool Runtime::IsTaskRunning(Coroutine c) const {
  for (auto& e : tasks_) {
    if (e.id == c.id) return !e.stopped;
  }
  return false;
}

bool Runtime::ResumeOne(TaskEntry& entry) {
  // entry may move while the task runs (new tasks grow the list): copy out.
  Task::Handle h = entry.handle;
  uint64_t id = entry.id;
  Component* owner = entry.owner;
  h.resume();
  if (!h.done()) return false;
  for (auto& e : tasks_) {
    if (e.id == id) e.stopped = true;
  }
  if (auto err = h.promise().error) Guard(*owner, "task", [&] { std::rethrow_exception(err); });
  return true;
}

void Runtime::ResumeTasks(bool endOfFrame) {
  size_t count = tasks_.size();
  for (size_t i = 0; i < count; ++i) {
    TaskEntry& e = tasks_[i];
    if (e.stopped || !e.handle || e.handle.done()) continue;
    const WaitState& w = e.handle.promise().wait;
    bool ready = false;
    using K = WaitState::Kind;
    if (endOfFrame) {
      ready = w.kind == K::EndOfFrame;
    } else if (w.kind != K::EndOfFrame && time_.frameCount > w.frame) {
      switch (w.kind) {
        case K::NextFrame: ready = true; break;
        case K::GameTime: ready = time_.time >= w.until; break;
        case K::RealTime: ready = time_.unscaledTime >= w.until; break;
        case K::Until: ready = w.predicate && (w.predicate() != w.invert); break;
        default: break;
      }
    }
    if (ready) ResumeOne(tasks_[i]);
  }
  // Frames of stopped tasks are freed here, never while one is running.
  for (auto& e : tasks_) {
    if (e.stopped && e.handle) {
      e.handle.destroy();
      e.handle = {};
    }
  }
  std::erase_if(tasks_, [](const TaskEntry& e) { return e.stopped; });
}

void Runtime::AddInvoke(Component& owner, std::string_view name, float delay, float interval,
                        std::function<void()> fn) {
  invokes_.push_back({&owner, std::string(name), time_.time + std::max(0.0f, delay), interval, std::move(fn),
                      nextInvokeOrder_++, false});
}

void Runtime::CancelInvokes(const Component& owner, std::string_view name, bool all) {
  for (auto& e : invokes_) {
    if (e.owner == &owner && (all || e.name == name)) e.cancelled = true;
  }
}

bool Runtime::IsInvoking(const Component& owner, std::string_view name) const {
  for (auto& e : invokes_) {
    if (!e.cancelled && e.owner == &owner && e.name == name) return true;
  }
  return false;
}

void Runtime::RunInvokes() {
  // Due calls run in order of their due time, then of scheduling.
  while (true) {
    InvokeEntry* next = nullptr;
    for (auto& e : invokes_) {
      if (e.cancelled || e.due > time_.time) continue;
      if (!next || e.due < next->due || (e.due == next->due && e.order < next->order)) next = &e;
    }
    if (!next) break;
    Component* owner = next->owner;
    std::function<void()> fn;
    if (next->interval < 0) {
      next->cancelled = true;
      fn = std::move(next->fn);
    } else {
      next->due += std::max(next->interval, 1e-4f);
      fn = next->fn;
    }
    if (owner->alive_) Guard(*owner, "Invoke", fn);
  }
  std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });

  for (auto& [due, target] : timedDestroys_) {
    if (due <= time_.time) {
      if (GameObject* go = target.get()) Destroy(*go);
      target.reset();
    }
  }
  std::erase_if(timedDestroys_, [](auto& d) { return !d.second.raw(); });
}

}  // namespace engine
