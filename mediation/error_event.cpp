/*
 * Publishes an error message on the runtime's event channel, logging it first when the channel has
 * no subscribers to receive it.
 */
#include "mediation/error_event.h"

#include "engine/event_channel.h"
#include "engine/log.h"

namespace TarnwickMediation {

void SendErrorEvent(engine::Runtime& rt, const std::string& message) {
  auto& channel = engine::EventChannel<ErrorEvent>::Of(rt);
  if (channel.subscriberCount() == 0) engine::Log::Of(rt).Info("Error event : " + message);
  channel.Publish(ErrorEvent{message});
}

}  // namespace TarnwickMediation
