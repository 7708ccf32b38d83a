#pragma once
// A JSON-lines event trace for headless runs: each line carries the frame
// ("f"), game time ("t"), real time since the trace began ("rt"), the event
// name ("ev") and the event's own fields. Off unless a sink is set; callers
// test On() before building their fields, so an untraced run pays nothing.
// Each runtime has its own sink: SetSink, On and Emit reach the runtime
// current on the calling thread (on a thread without one, the trace is off).
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Trace {
 public:
  using Sink = std::function<void(const std::string& line)>;
  static bool On();
  static void SetSink(Sink s, double realTimeOrigin = 0);
  static void Emit(std::string_view ev);
  static void Emit(std::string_view ev, const nlohmann::json& fields);  // fields: an object
};

}  // namespace engine
