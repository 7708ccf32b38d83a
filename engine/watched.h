#pragma once
// Watched<T>: a designer field that counts its changes (the physics components' fields).
// It reads as a T and is set with =, like a plain field; every assignment of a
// value with other bits than the one held counts. While the count stays, no
// body's settings and no shape's fields changed, so the physics world's syncs
// look only at what moved.
//
// The count is kept per thread: a runtime and its objects are touched only on
// its main thread, so a world sees there every change to its own components
// (another runtime's on that thread only makes it look once more).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

namespace engine {

namespace watched_detail {
inline thread_local uint64_t changes = 0;
}  // namespace watched_detail

// How many watched fields took another value on this thread so far.
inline uint64_t WatchedFieldChanges() { return watched_detail::changes; }

template <class T>
class Watched {
 public:
  Watched() = default;
  Watched(T v) : value_(std::move(v)) {}  // NOLINT: reads and is set as a plain T
  Watched(const Watched&) = default;
  Watched& operator=(const Watched& other) { return *this = other.value_; }
  Watched& operator=(const T& v) {
    if (!Same(value_, v)) {
      value_ = v;
      ++watched_detail::changes;
    }
    return *this;
  }

  operator const T&() const { return value_; }  // NOLINT
  const T& get() const { return value_; }
  // A watched list reads like one (and is changed only by assigning a new one).
  auto size() const requires requires(const T& t) { t.size(); } { return value_.size(); }
  bool empty() const requires requires(const T& t) { t.empty(); } { return value_.empty(); }
  auto begin() const requires requires(const T& t) { t.begin(); } { return value_.begin(); }
  auto end() const requires requires(const T& t) { t.end(); } { return value_.end(); }
  decltype(auto) operator[](size_t i) const requires requires(const T& t) { t[i]; } { return value_[i]; }

 private:
  static bool Same(const T& a, const T& b) {
    if constexpr (std::is_trivially_copyable_v<T>) {
      return std::memcmp(&a, &b, sizeof(T)) == 0;  // so -0 after 0 counts
    } else {
      return a == b;
    }
  }
  T value_{};
};

}  // namespace engine
