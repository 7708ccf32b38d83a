#pragma once
// An error the ad, analytics and start-up layer reports (a failed dispatched
// action, remote settings that could not start), published once per error on
// the runtime's event channel; analytics sends each on as an error event.
// With nobody listening it goes to the engine's log. Main thread.
#include <string>

namespace engine {
class Runtime;
}

namespace TarnwickMediation {

struct ErrorEvent {
  std::string message;
};

void SendErrorEvent(engine::Runtime& rt, const std::string& message);

}  // namespace TarnwickMediation
