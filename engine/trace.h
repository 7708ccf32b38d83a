#pragma once
// A JSON-lines event trace for headless runs: each line carries the frame
// ("f"), game time ("t"), real time since the trace began ("rt"), the event
// name ("ev") and the event's own fields in name order. Off unless a sink is
// set; callers test On() before building their fields, so an untraced run
// pays nothing. A line of plain fields is written into a buffer the sink
// keeps, so tracing allocates nothing once the buffer has grown.
// Each runtime has its own sink: SetSink, On and Emit reach the runtime
// current on the calling thread (on a thread without one, the trace is off).
#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// Appends a text as a JSON string's contents, without the quotes: quotes,
// backslashes and control characters escaped.
void AppendJsonEscaped(std::string& out, std::string_view s);

// One field of a trace line: its name and a plain value (null, a flag, a
// number or text), held without a copy for the length of the Emit call.
struct TraceField {
  enum class Kind { Null, Bool, Int, Unsigned, Float, Text, Json };
  std::string_view key;
  Kind kind = Kind::Null;
  union {
    bool flag;
    int64_t integer;
    uint64_t count;
    double number;
  };
  std::string_view text;  // Text, or Json: a value already written out

  TraceField(std::string_view k, std::nullptr_t) : key(k), integer(0) {}
  template <class T>
    requires std::is_arithmetic_v<T> || std::convertible_to<const T&, std::string_view>
  TraceField(std::string_view k, const T& v) : key(k), integer(0) {
    if constexpr (std::convertible_to<const T&, std::string_view>) {
      kind = Kind::Text;
      text = v;
    } else if constexpr (std::is_same_v<T, bool>) {
      kind = Kind::Bool;
      flag = v;
    } else if constexpr (std::is_floating_point_v<T>) {
      kind = Kind::Float;
      number = static_cast<double>(v);
    } else if constexpr (std::is_signed_v<T>) {
      kind = Kind::Int;
      integer = v;
    } else {
      kind = Kind::Unsigned;
      count = v;
    }
  }
};

class Trace {
 public:
  using Sink = std::function<void(const std::string& line)>;
  static bool On();
  static void SetSink(Sink s, double realTimeOrigin = 0);
  static void Emit(std::string_view ev) { Emit(ev, std::initializer_list<TraceField>{}); }
  static void Emit(std::string_view ev, std::initializer_list<TraceField> fields);
  // Fields built as a JSON object (values may be arrays); this form allocates.
  static void Emit(std::string_view ev, const nlohmann::json& fields);
};

}  // namespace engine
