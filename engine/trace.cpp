#include "engine/trace.h"

#include <cmath>

#include "engine/runtime.h"

namespace engine {

Trace::Sink& Trace::sink() {
  static Sink s;
  return s;
}

double& Trace::origin() {
  static double o = 0;
  return o;
}

void Trace::SetSink(Sink s, double realTimeOrigin) {
  sink() = std::move(s);
  origin() = realTimeOrigin;
}

void Trace::Emit(std::string_view ev, const nlohmann::json& fields) {
  if (!sink()) return;
  const TimeState& t = Runtime::Current().time();
  // Rounded so the text is stable and short.
  auto round6 = [](double v) { return std::round(v * 1e6) / 1e6; };
  nlohmann::ordered_json line;
  line["f"] = t.frameCount;
  line["t"] = round6(t.time);
  line["rt"] = round6(t.unscaledTime - origin());
  line["ev"] = ev;
  for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
  sink()(line.dump());
}

}  // namespace engine
