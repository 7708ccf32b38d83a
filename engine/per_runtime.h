#pragma once
// Game state that reads like a class's static but belongs to the runtime
// running on this thread, so two runtimes on two threads are two games:
//
//   static inline engine::RuntimeInstance<GameManager> Instance;  // GameManager::Instance->...
//   static inline engine::PerRuntime<GameplayState> GameplayState{GameplayState::menu};
//
// Each runtime keeps one slot per key type (`Tag`, the value's type unless
// given), made on first use. Without a runtime on the thread a read gives the
// initial value (an empty instance) and a write throws.
#include <memory>
#include <utility>

#include "engine/ref.h"

namespace engine {

namespace detail {
int NextSlotId();
template <class Tag>
int SlotId() {
  static const int id = NextSlotId();
  return id;
}
// The key of a runtime's system of class T (Runtime::GetSystem).
template <class T>
struct SystemKey {};
// Slot `id` of the runtime current on this thread; null when it has none yet
// or no runtime runs here.
void* FindCurrentSlot(int id);
// Makes slot `id` of the current runtime; throws when no runtime runs here.
void* MakeCurrentSlot(int id, std::shared_ptr<void> value);
}  // namespace detail

template <class T, class Tag = T>
class PerRuntime {
 public:
  explicit PerRuntime(T initial = T{}) : initial_(std::move(initial)) {}
  PerRuntime(const PerRuntime&) = default;
  PerRuntime& operator=(const PerRuntime&) = delete;

  // The current runtime's value, or null before it was first set.
  T* find() const { return static_cast<T*>(detail::FindCurrentSlot(detail::SlotId<Tag>())); }
  const T& get() const {
    const T* v = find();
    return v ? *v : initial_;
  }
  operator const T&() const { return get(); }
  // The current runtime's value, made from the initial one on first use.
  T& slot() const {
    if (T* v = find()) return *v;
    return *static_cast<T*>(detail::MakeCurrentSlot(detail::SlotId<Tag>(), std::make_shared<T>(initial_)));
  }
  PerRuntime& operator=(T value) {
    slot() = std::move(value);
    return *this;
  }

 private:
  T initial_;
};

// A class's one instance in the current runtime: reads like a Ref<T>.
template <class T>
class RuntimeInstance : public PerRuntime<Ref<T>> {
 public:
  using PerRuntime<Ref<T>>::operator=;
  Ref<T> ref() const { return held(); }
  T* get() const { return held().get(); }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return held().operator->(); }
  T& operator*() const { return *held(); }
  void reset() {
    if (Ref<T>* r = this->find()) r->reset();
  }

 private:
  const Ref<T>& held() const { return PerRuntime<Ref<T>>::get(); }
};

}  // namespace engine
