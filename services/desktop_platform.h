#pragma once
// The desktop's answers to the phone's platform calls. The toast and the
// alert are drawn with the engine's UI over everything else; the alert pauses
// the world (no game time passes) until its button is clicked. Opening the
// network settings is a logged action; the advertising id and reachability
// come from the settings (reachability "interfaces" asks the machine whether
// any network interface besides loopback is up). An address opens in the
// browser only where opening is allowed (`play`) and only from a player's
// click on a button; tests and headless runs log it instead.
#include <chrono>
#include <functional>

#include "engine/runtime.h"
#include "services/device_platform.h"
#include "services/services_settings.h"

namespace services {

class DesktopPlatform : public DevicePlatform {
 public:
  DesktopPlatform(engine::Runtime& rt, DeviceSettings settings) : rt_(rt), settings_(std::move(settings)) {}

  void ShowToast(const std::string& message) override;
  void ShowAlert(const std::string& title, const std::string& message, const std::string& button,
                 std::function<void()> onButton) override;
  void OpenNetworkSettings() override;
  std::string AdvertisingId() override;
  bool IsReachable() override;
  void OpenAddress(const std::string& address) override;

  bool allowOpeningAddresses = false;  // set by `play` only
  // What the platform did that has no picture (opening the settings or an
  // address): the desktop's own output, not the game's log. Default: stderr.
  std::function<void(const std::string&)> onAction;
  static constexpr float kToastSeconds = 2;

 private:
  void Action(const std::string& what);
  engine::Runtime& rt_;
  DeviceSettings settings_;
  bool interfacesUp_ = false;
  std::chrono::steady_clock::time_point interfacesCheckedAt_{};
  bool interfacesChecked_ = false;
};

// Whether any network interface other than loopback is up with an address.
bool AnyNetworkInterfaceUp();

}  // namespace services
