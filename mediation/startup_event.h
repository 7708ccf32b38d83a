#pragma once
// What the start-up sequence and the consent handler tell the rest of the
// run: each step as it happens, and how consent settled. Published on the
// runtime's event channel and written to the trace of a headless run as
// startup_step {name} and consent {status, gdprApplies, personalized}.
// Main thread.
#include <optional>
#include <string>

namespace engine {
class Runtime;
}

namespace TarnwickMediation {

struct StartupStep {
  std::string name;
};

struct ConsentSettled {
  std::string status;  // the consent SDK's status name, or "TimedOut"
  std::optional<int> gdprApplies;  // what was handed to analytics; empty when nothing was
  char personalized = '\0';  // '1', '0', or NUL when undecided
};

void PublishStartupStep(engine::Runtime& rt, const std::string& name);
void PublishConsentSettled(engine::Runtime& rt, const ConsentSettled& settled);

}  // namespace TarnwickMediation
