/*
 * Records each start-up event in the trace, when tracing is on, and then publishes it whether
 * tracing is on or not.
 */
#include "mediation/startup_event.h"

#include <nlohmann/json.hpp>

#include "engine/event_channel.h"
#include "engine/trace.h"

namespace TarnwickMediation {

void PublishStartupStep(engine::Runtime& rt, const std::string& name) {
  if (engine::Trace::On()) engine::Trace::Emit("startup_step", {{"name", name}});
  engine::Publish(rt, StartupStep{name});
}

void PublishConsentSettled(engine::Runtime& rt, const ConsentSettled& c) {
  if (engine::Trace::On()) {
    // Both keys start as null, so an undecided value still appears in the record; '1' becomes true
    // and '0' false.
    nlohmann::json j{{"status", c.status}, {"gdprApplies", nullptr}, {"personalized", nullptr}};
    if (c.gdprApplies) j["gdprApplies"] = *c.gdprApplies;
    if (c.personalized != '\0') j["personalized"] = c.personalized == '1';
    engine::Trace::Emit("consent", j);
  }
  engine::Publish(rt, c);
}

}  // namespace TarnwickMediation
