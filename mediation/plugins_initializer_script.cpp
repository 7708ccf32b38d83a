#include "mediation/plugins_initializer_script.h"

#include <malloc.h>

#include "engine/component_registry.h"
#include "mediation/ad_mob_manager.h"
#include "mediation/ads_manager.h"
#include "mediation/custom_ads_script.h"
#include "mediation/internet_checker.h"
#include "mediation/max_manager.h"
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
  AdsManager* ads = AdsManager::Current();
  if (ads && AdsManager::SystemMemoryMb() > 1024 && ads->AdmobManager) {
    ads->AdmobManager->InitializeAdmob();
  } else {
    AdmobIsInitialized = false;
  }
  co_await wait;
  GameAnalyticsInitialization = true;
  co_await wait;
  ads = AdsManager::Current();
  if (ads && AdsManager::SystemMemoryMb() > 1024 && ads->IsDeviceAbove2GB() && ads->maxAds) {
    ads->maxAds->InitializeMaxMediation();
  } else {
    MaxMediationIsInitialized = false;
  }
  co_await wait;
  AdjustInitialization = true;
  co_await wait;
  AllSDKInitialized = true;
  StartCoroutine(CheckSDKStatusToProceed());
  malloc_trim(0);
}

engine::Task PluginsInitializerScript::CheckSDKStatusToProceed() {
  if (AllSDKInitialized) {
    if (AdsManager* ads = AdsManager::Current()) ads->ResetTimerOnStartAdTime();
    Print::Message({Print::sdk, "All Plugins", AllSDKInitialized ? "True" : "False"});
    co_await engine::WaitForSeconds(0.5f);
    if (AdsManager* ads = AdsManager::Current()) {
      auto facade = CustomAdsScript::Instance;
      ads->ShowSplashAd(3, facade && facade->AdmobInterOnStart);
    }
    InternetChecker::StartCheckingInternetConnection = true;
  }
}

static engine::Registration<PluginsInitializerScript> reg("PluginsInitializerScript", [](auto&) {});

}  // namespace TarnwickMediation
