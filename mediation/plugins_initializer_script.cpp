#include "mediation/plugins_initializer_script.h"

#include <malloc.h>

#include "engine/component_registry.h"
#include "mediation/internet_checker.h"
#include "mediation/print.h"
#include "mediation/remote_values_script.h"
#include "mediation/sdk_manager.h"

namespace TarnwickMediation {

engine::Task PluginsInitializerScript::StartInitializingPlugins() {
  engine::WaitForSeconds wait(1);
  AllSDKInitialized = false;
  Print::Message({Print::sdk, "Initializing......."});
  co_await wait;  // consent
  if (auto sdk = SDKManager::Instance; sdk && sdk->remotevaluesManager) sdk->remotevaluesManager->ConfigFireBase();
  co_await wait;
  co_await wait;  // ad network
  GameAnalyticsInitialization = true;
  co_await wait;
  co_await wait;  // mediation
  AdjustInitialization = true;
  co_await wait;
  AllSDKInitialized = true;
  StartCoroutine(CheckSDKStatusToProceed());
  malloc_trim(0);
}

engine::Task PluginsInitializerScript::CheckSDKStatusToProceed() {
  if (AllSDKInitialized) {
    Print::Message({Print::sdk, "All Plugins", AllSDKInitialized ? "True" : "False"});
    co_await engine::WaitForSeconds(0.5f);
    InternetChecker::StartCheckingInternetConnection = true;
  }
}

static engine::Registration<PluginsInitializerScript> reg("PluginsInitializerScript", [](auto&) {});

}  // namespace TarnwickMediation
