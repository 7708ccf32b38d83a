#pragma once
// SDKManager: holds the service components of the first scene and wraps the
// phone's platform calls (toast, the offline alert, the network settings,
// the advertising id), the layer's verbosity switch, named request timers
// and a ping check. Every platform call is wrapped: a failure is logged as
// "Error In" : the call : the reason, and the game goes on.
// Main thread only.
#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/per_runtime.h"
#include "engine/ref.h"

namespace services {
class DevicePlatform;
struct PingEcho;
}

namespace TarnwickMediation {

class PluginsInitializerScript;
class RemoteValuesScript;
class LowMemoryScript;
class InternetConnectivity;
class AdsManager;
class GDPRConsentHandler;
class AdjustSettings;

class SDKManager : public engine::Component {
 public:
  static inline engine::RuntimeInstance<SDKManager> Instance;

  engine::Ref<PluginsInitializerScript> pluginsInitializerScript;
  engine::Ref<AdsManager> adsManager;  // the ads layer's, once it is built
  engine::Ref<GDPRConsentHandler> gDPRConsentHandler;
  engine::Ref<RemoteValuesScript> remotevaluesManager;
  engine::Ref<LowMemoryScript> lowMemoryScript;
  engine::Ref<AdjustSettings> adjust;  // the attribution service's app token and environment
  bool InTestingMode = false;

  // The offline alert's texts.
  static constexpr const char* kDialogTitle = "No Internet Connection";
  static constexpr const char* kDialogMessage = "No Internet Connection, Please Connect To Internet To Proceed";
  static constexpr const char* kDialogButton = "OK";

  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  void StartMediationPlugin();
  static void ShowToast(const std::string& message);
  void ShowDialog(std::function<void()> onOkClicked);
  void OpenInternetSettings();
  static std::string GetAndroidAdvertiserId();
  void SetVerbose(bool value);
  void StartRequestTimeOut(const std::string& timerName, int _time, std::function<void()> FinishedCallBack);
  void CheckInternetPing(const std::string& name,
                         std::function<void(bool connected, const services::PingEcho& echo)> callback);

  // The runtime's platform calls.
  static services::DevicePlatform& Platform();
};

}  // namespace TarnwickMediation
