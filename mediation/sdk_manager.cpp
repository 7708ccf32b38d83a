/*
 * Ties the service components together and gives the layer its way to the phone.
 * StartMediationPlugin launches two coroutines, the start-up sequence and the ad loading, without
 * waiting for either. Platform calls run through Wrapped, which turns a standard exception into a
 * log line. Timers and ping checks are each handed to a component on a new object.
 */
#include "mediation/sdk_manager.h"

#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "mediation/adjust_settings.h"
#include "mediation/ads_manager.h"
#include "mediation/gdpr_consent_handler.h"
#include "mediation/internet_connectivity.h"
#include "mediation/low_memory_script.h"
#include "mediation/plugins_initializer_script.h"
#include "mediation/print.h"
#include "mediation/remote_values_script.h"
#include "mediation/request_time_out.h"
#include "services/service_hub.h"

namespace TarnwickMediation {

namespace {
// Runs a platform call; a failure is logged with the call's name.
template <class F>
void Wrapped(const char* call, F&& f) {
  // The call runs at once on the caller's thread, so the lambdas below may capture locals by
  // reference. What is caught is std::exception and its descendants.
  try {
    f();
  } catch (const std::exception& e) {
    Print::Message({Print::error, call, e.what()});
  }
}
}  // namespace

services::DevicePlatform& SDKManager::Platform() {
  return services::ServiceHub::Of(engine::Runtime::Current()).platform();
}

void SDKManager::Awake() {
  // The first manager to wake keeps the place; a later one leaves Instance alone.
  if (!Instance) Instance = ref<SDKManager>();
}

void SDKManager::OnApplicationPause(bool) {
  // The app-metrics service's event buffer is flushed here once that service exists.
}

void SDKManager::OnApplicationQuit() {}

void SDKManager::StartMediationPlugin() {
  // This coroutine is started on the initializer's component and the ad loading on this one.
  // Either is skipped when its reference is unset.
  if (pluginsInitializerScript) pluginsInitializerScript->StartCoroutine(pluginsInitializerScript->StartInitializingPlugins());
  if (adsManager) StartCoroutine(adsManager->StartLoadingAds());
}

void SDKManager::ShowToast(const std::string& message) {
  Wrapped("Toast", [&] { Platform().ShowToast(message); });
}

void SDKManager::ShowDialog(std::function<void()> onOkClicked) {
  Wrapped("Show Internet Dialogue", [&] { Platform().ShowAlert(kDialogTitle, kDialogMessage, kDialogButton, onOkClicked); });
}

void SDKManager::OpenInternetSettings() {
  Wrapped("OpenInternetSettings", [&] { Platform().OpenNetworkSettings(); });
}

std::string SDKManager::GetAndroidAdvertiserId() {
  // Stays empty when the platform call throws, so an empty result can mean a failure.
  std::string id;
  Wrapped("GetAndroidAdvertiserId", [&] { id = Platform().AdvertisingId(); });
  return id;
}

void SDKManager::SetVerbose(bool value) {
  // The engine's log, Print included; the outside SDKs' own log levels follow
  // once those SDKs exist.
  engine::Log::Of(runtime()).enabled = value;
}

void SDKManager::StartRequestTimeOut(const std::string& timerName, int _time, std::function<void()> FinishedCallBack) {
  // The timer destroys its whole object when it ends, so it needs one of its own; on the manager's
  // object it would take the manager with it. A time of 0 fires at the timer's first Update.
  engine::GameObject& go = runtime().CreateObject(timerName);
  go.AddComponent<RequestTimeOut>().StartTimer(_time, std::move(FinishedCallBack));
}

void SDKManager::CheckInternetPing(const std::string& name,
                                   std::function<void(bool, const services::PingEcho&)> callback) {
  engine::GameObject& go = runtime().CreateObject(name);
  go.AddComponent<InternetConnectivity>().CheckInternetConnection(1, 120, std::move(callback));
}

static engine::Registration<SDKManager> sdkManagerReg("SDKManager", [](auto& f) {
  f.Field("pluginsInitializerScript", &SDKManager::pluginsInitializerScript);
  f.Field("adsManager", &SDKManager::adsManager);
  f.Field("gDPRConsentHandler", &SDKManager::gDPRConsentHandler);
  f.Field("adjust", &SDKManager::adjust);
  f.Field("remotevaluesManager", &SDKManager::remotevaluesManager);
  f.Field("lowMemoryScript", &SDKManager::lowMemoryScript);
  f.Field("InTestingMode", &SDKManager::InTestingMode);
});

}  // namespace TarnwickMediation
