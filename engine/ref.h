#pragma once
// Ref<T>: a handle to a scene object or component that reads as empty once
// its target has been destroyed. Game code keeps Refs across frames, never raw
// pointers, so "the instance is gone" is a plain test and nothing dangles.
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <type_traits>

namespace engine {

struct MissingReferenceError : std::logic_error {
  using std::logic_error::logic_error;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* ptr, std::weak_ptr<void> life) : ptr_(ptr), life_(std::move(life)) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : ptr_(other.raw()), life_(other.life()) {}

  // The target, or nullptr once it has been destroyed.
  T* get() const { return ptr_ && !life_.expired() ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return &checked(); }
  T& operator*() const { return checked(); }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  void reset() { ptr_ = nullptr; life_.reset(); }

  // For conversions between Ref types; not for keeping.
  T* raw() const { return ptr_; }
  const std::weak_ptr<void>& life() const { return life_; }

  template <class U>
  Ref<U> cast() const {
    if constexpr (std::is_polymorphic_v<T>) {
      return Ref<U>(dynamic_cast<U*>(get()), life_);
    } else {
      return Ref<U>(static_cast<U*>(get()), life_);
    }
  }

 private:
  T& checked() const {
    T* p = get();
    if (!p) throw MissingReferenceError("the object behind this reference has been destroyed or was never set");
    return *p;
  }
  T* ptr_ = nullptr;
  std::weak_ptr<void> life_;
};

}  // namespace engine
