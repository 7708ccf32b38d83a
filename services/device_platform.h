#pragma once
// The phone's platform calls the service layer makes, behind one interface:
// a short toast, a modal alert with one button, the network settings, the
// advertising id, reachability and opening an address. Each may throw; the
// caller catches and logs.
#include <functional>
#include <string>

namespace services {

class DevicePlatform {
 public:
  virtual ~DevicePlatform() = default;
  virtual void ShowToast(const std::string& message) = 0;
  // The game pauses behind the alert; the button closes it, runs onButton
  // and then resumes the game. It cannot be dismissed otherwise.
  virtual void ShowAlert(const std::string& title, const std::string& message, const std::string& button,
                         std::function<void()> onButton) = 0;
  virtual void OpenNetworkSettings() = 0;
  // Throws when the device has no advertising id.
  virtual std::string AdvertisingId() = 0;
  // Carrier data or a local network is available.
  virtual bool IsReachable() = 0;
  // Opens a web or store address for the player.
  virtual void OpenAddress(const std::string& address) = 0;
};

}  // namespace services
