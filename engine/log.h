#pragma once
// The engine's log: informational lines for developers, written to stderr
// unless a sink takes them. One switch silences it completely (the service
// layer's verbose setting turns it off). Main thread only.
#include <functional>
#include <string_view>

#include "engine/runtime.h"

namespace engine {

class Log : public System {
 public:
  explicit Log(Runtime&) {}
  bool enabled = true;
  std::function<void(std::string_view line)> sink;  // empty: stderr

  void Info(std::string_view line);

  static Log& Of(Runtime& rt) { return rt.GetSystem<Log>(); }
  // The running runtime's log.
  static void Write(std::string_view line) { Of(Runtime::Current()).Info(line); }
};

}  // namespace engine
