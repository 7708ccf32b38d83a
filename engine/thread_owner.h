#pragma once
// The threading rule: a runtime, with its objects, scenes, preference store
// and trace, is used only on the thread that made it (its main thread).
// Other threads hand their work over to that thread. Debug builds check the
// rule where runtime.h and prefs.h say so and throw WrongThreadError;
// release builds do not check.
#include <stdexcept>
#include <thread>

namespace engine {

struct WrongThreadError : std::logic_error {
  using std::logic_error::logic_error;
};

// The thread that made its holder.
class ThreadOwner {
 public:
  ThreadOwner() : id_(std::this_thread::get_id()) {}
  bool IsCurrent() const { return std::this_thread::get_id() == id_; }
  // Debug builds: throws WrongThreadError naming `what` when called off the owner thread.
  void Check(const char* what) const {
#ifndef NDEBUG
    if (!IsCurrent()) Fail(what);
#else
    (void)what;
#endif
  }

 private:
  [[noreturn]] static void Fail(const char* what);
  std::thread::id id_;
};

}  // namespace engine
