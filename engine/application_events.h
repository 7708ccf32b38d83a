#pragma once
// Notices the platform raises about the application as a whole; today the
// system's low-memory warning. Subscribers keep the returned id to leave.
#include <functional>
#include <utility>
#include <vector>

#include "engine/runtime.h"

namespace engine {

class ApplicationEvents : public System {
 public:
  explicit ApplicationEvents(Runtime&) {}
  int SubscribeLowMemory(std::function<void()> handler) {
    lowMemory_.emplace_back(++nextId_, std::move(handler));
    return nextId_;
  }
  void Unsubscribe(int id) {
    std::erase_if(lowMemory_, [id](auto& h) { return h.first == id; });
  }
  void RaiseLowMemory() {
    auto handlers = lowMemory_;  // a handler may unsubscribe
    for (auto& [id, fn] : handlers) fn();
  }
  static ApplicationEvents& Of(Runtime& rt) { return rt.GetSystem<ApplicationEvents>(); }

 private:
  std::vector<std::pair<int, std::function<void()>>> lowMemory_;
  int nextId_ = 0;
};

}  // namespace engine
