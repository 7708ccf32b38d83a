#include "engine/trace.h"

#include <cmath>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/per_runtime.h"
#include "engine/runtime.h"

namespace engine {

namespace {
struct TraceSink {
  Trace::Sink write;
  double origin = 0;
};
const PerRuntime<TraceSink> sinkOf;

TraceSink* ActiveSink() {
  TraceSink* s = sinkOf.find();
  return s && s->write ? s : nullptr;
}
}  // namespace

bool Trace::On() { return ActiveSink() != nullptr; }

void Trace::SetSink(Trace::Sink s, double realTimeOrigin) {
  sinkOf.slot() = {std::move(s), realTimeOrigin};
}

void Trace::Emit(std::string_view ev) { Emit(ev, nlohmann::json::object()); }

void Trace::Emit(std::string_view ev, const nlohmann::json& fields) {
  TraceSink* sink = ActiveSink();
  if (!sink) return;
  const TimeState& t = Runtime::Current().time();
  // Rounded so the text is stable and short.
  auto round6 = [](double v) { return std::round(v * 1e6) / 1e6; };
  nlohmann::ordered_json line;
  line["f"] = t.frameCount;
  line["t"] = round6(t.time);
  line["rt"] = round6(t.unscaledTime - sink->origin);
  line["ev"] = ev;
  // Numbers are written to six decimals: short lines, the same text on every run.
  std::function<nlohmann::json(const nlohmann::json&)> tidy = [&](const nlohmann::json& v) -> nlohmann::json {
    if (v.is_number_float()) return round6(v.get<double>());
    if (v.is_array()) {
      nlohmann::json out = nlohmann::json::array();
      for (auto& x : v) out.push_back(tidy(x));
      return out;
    }
    return v;
  };
  for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = tidy(it.value());
  sink->write(line.dump());
}

}  // namespace engine
