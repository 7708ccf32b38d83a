/*
 * Writes an ad event to the trace when tracing is on, then publishes it on the runtime's channel
 * in either case. The trace entry holds a selection of fields, whereas the channel gets the whole
 * event, ad unit id and network name included.
 */
#include "mediation/ad_event.h"

#include "engine/event_channel.h"
#include "engine/trace.h"

namespace TarnwickMediation {

namespace {
const char* SourceName(AdsType s) { return s == AdsType::Admob ? "Admob" : "Mediation"; }
const char* FormatName(AdFormat f) { return engine::EnumName(f); }
}  // namespace

void PublishAdEvent(engine::Runtime& rt, const AdEvent& e) {
  if (engine::Trace::On()) {
    nlohmann::json j{{"unit", e.unit}, {"source", SourceName(e.source)}, {"format", FormatName(e.format)}};
    if (e.ev == "ad_failed") {
      j["code"] = e.code;
      j["retryIn"] = e.retryIn;
    }
    if (e.ev == "ad_revenue") {
      j["valueMicros"] = e.valueMicros;
      j["currency"] = e.currency;
      j["precision"] = e.precision;
    }
    if (!e.placement.empty()) j["placement"] = e.placement;
    engine::Trace::Emit(e.ev, j);
  }
  engine::Publish(rt, e);
}

}  // namespace TarnwickMediation
