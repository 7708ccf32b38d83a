#pragma once
// One ping check on an object of its own: sends one echo to the configured
// address, polls it every 0.05 s of real time, answers once (connected when
// the echo came back within the limit) and removes its object. A second check
// while one runs only changes the limits; the running ping answers alone.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/task.h"

namespace services {
struct PingEcho;
}

namespace TarnwickMediation {

class InternetConnectivity : public engine::Component {
 public:
  using Callback = std::function<void(bool connected, const services::PingEcho& echo)>;

  float timeOut = 1;
  int64_t ping = 130;
  float tempTime = 0;
  bool busy = false;
  // The address pinged: a setting (device.pingAddress).
  std::string IP_Address() const;

  void CheckInternetConnection(float to, int64_t p, Callback callback);

 private:
  engine::Task PingTask(std::string address);
  Callback callback_;
};

}  // namespace TarnwickMediation
