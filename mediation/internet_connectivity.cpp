/*
 * Runs a ping as a coroutine that polls a shared echo, reports once through the stored callback
 * and then destroys the game object it sits on.
 */
#include "mediation/internet_connectivity.h"

#include "engine/component_registry.h"
#include "engine/runtime.h"
#include "services/ping.h"
#include "services/service_hub.h"

namespace TarnwickMediation {

std::string InternetConnectivity::IP_Address() const {
  return services::ServiceHub::Of(runtime()).settings().device.pingAddress;
}

void InternetConnectivity::CheckInternetConnection(float to, int64_t p, Callback callback) {
  // Stored before the busy test, so a call during a running ping moves that ping's limits, while
  // its own callback is dropped.
  timeOut = to;
  ping = p;
  if (busy || !isAlive()) return;  // running, or answered and on its way out
  busy = true;
  callback_ = std::move(callback);
  StartCoroutine(PingTask(IP_Address()));
}

engine::Task InternetConnectivity::PingTask(std::string address) {
  engine::WaitForSecondsRealtime wait(0.05f);
  int fallbackPort = services::ServiceHub::Of(runtime()).settings().device.pingFallbackPort;
  // The echo gives up a little after our own counter, which decides.
  std::shared_ptr<services::PingEcho> echo = services::StartPing(address, timeOut + 0.5, fallbackPort);
  while (!echo->isDone && tempTime < timeOut) {
    tempTime += runtime().time().unscaledDeltaTime;
    co_await wait;
  }
  float took = tempTime;
  busy = false;
  tempTime = 0;
  int time = echo->time.load();
  // With the default limit of 130 a time of 129 connects and 130 does not; a negative time or a
  // run that used up timeOut fails too.
  bool connected = took < timeOut && time >= 0 && time < ping;
  if (callback_) callback_(connected, *echo);
  runtime().Destroy(gameObject());
}

static engine::Registration<InternetConnectivity> internetConnectivityReg("InternetConnectivity", [](auto& f) {
  f.Field("timeOut", &InternetConnectivity::timeOut);
  f.Field("ping", &InternetConnectivity::ping);
});

}  // namespace TarnwickMediation
