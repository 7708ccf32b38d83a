/*
 * Starts the services one after another with a pause between them, then waits for consent before
 * it releases the rest of start-up. StartInitializingPlugins runs the steps and sets
 * AllSDKInitialized, which LoadingScript also reads; CheckSDKStatusToProceed then holds until
 * consent completes, times out or has no handler. After that the ad timer, the consent hand-over,
 * the splash ad and the connectivity watch follow, in that order.
 */
#include "mediation/plugins_initializer_script.h"

#include <malloc.h>

#include "engine/component_registry.h"
#include "engine/enum_names.h"
#include "mediation/ad_mob_manager.h"
#include "mediation/adjust_settings.h"
#include "mediation/ads_manager.h"
#include "mediation/analytics_manager.h"
#include "mediation/analytics_services.h"
#include "mediation/custom_ads_script.h"
#include "mediation/game_analytics_event_script.h"
#include "mediation/gdpr_consent_handler.h"
#include "mediation/internet_checker.h"
#include "mediation/loading_script.h"
#include "mediation/max_manager.h"
#include "mediation/print.h"
#include "mediation/remote_values_script.h"
#include "mediation/sdk_manager.h"
#include "mediation/startup_event.h"

namespace TarnwickMediation {

void PluginsInitializerScript::Step(const char* name) { PublishStartupStep(runtime(), name); }

engine::Task PluginsInitializerScript::StartInitializingPlugins() {
  engine::WaitForSeconds wait(1);
  AllSDKInitialized = false;
  Print::Message({Print::sdk, "Initializing......."});
  Step("consent");
  // Consent is started but not awaited, so the other services start while a form may still be
  // open.
  if (auto sdk = SDKManager::Instance; sdk && sdk->gDPRConsentHandler) sdk->gDPRConsentHandler->StartGDPRConsentInitialization();
  co_await wait;
  InitialzeFirebase();
  co_await wait;
  InitialzeAdmob();
  co_await wait;
  InitialzeGameAnalytics();
  co_await wait;
  InitialzeMaxMediation();
  co_await wait;
  InitialzeAdjust();
  co_await wait;
  // Six pauses of a second lie before this. It says that the start steps have run, not that the
  // services have answered, and it must be set before CheckSDKStatusToProceed, which ends without
  // proceeding when it is false.
  AllSDKInitialized = true;
  Step("all_initialized");
  StartCoroutine(CheckSDKStatusToProceed());
  malloc_trim(0);
}

void PluginsInitializerScript::InitialzeFirebase() {
  Step("remote_config");
  if (auto sdk = SDKManager::Instance; sdk && sdk->remotevaluesManager) sdk->remotevaluesManager->ConfigFireBase();
}

void PluginsInitializerScript::InitialzeAdmob() {
  Step("ad_network");
  AdsManager* ads = AdsManager::Current();
  // Exactly 1024 MB is still refused.
  if (ads && AdsManager::SystemMemoryMb() > 1024 && ads->AdmobManager) {
    ads->AdmobManager->InitializeAdmob();
  } else {
    AdmobIsInitialized = false;
  }
}

// The game-analytics service hears the mediation SDK's paid impressions as
// ad events, through analytics; it starts once its flag is up.
void PluginsInitializerScript::InitialzeGameAnalytics() {
  Step("game_analytics");
  GameAnalyticsInitialization = true;
  AnalyticsServices::GameAnalytics();
}

void PluginsInitializerScript::InitialzeMaxMediation() {
  Step("mediation");
  AdsManager* ads = AdsManager::Current();
  // The added IsDeviceAbove2GB test can leave a device with the ad network but without mediation.
  if (ads && AdsManager::SystemMemoryMb() > 1024 && ads->IsDeviceAbove2GB() && ads->maxAds) {
    ads->maxAds->InitializeMaxMediation();
  } else {
    MaxMediationIsInitialized = false;
  }
}

void PluginsInitializerScript::InitialzeAdjust() {
  Step("attribution");
  auto sdk = SDKManager::Instance;
  if (sdk && sdk->adjust) {
    // Chosen before Attribution is called, so the environment is in place when that service
    // starts.
    sdk->adjust->environment = sdk->InTestingMode ? AdjustEnvironment::Sandbox : AdjustEnvironment::Production;
    Print::Message({Print::sdk, "Adjust Environment", engine::EnumName(sdk->adjust->environment)});
  }
  AdjustInitialization = true;
  AnalyticsServices::Attribution();
}

engine::Task PluginsInitializerScript::CheckSDKStatusToProceed() {
  if (auto loading = LoadingScript::Instance; loading && loading->IsUsingLoading) {
    co_await engine::WaitForSecondsRealtime(1);
  }
  auto sdk = SDKManager::Instance;
  co_await engine::WaitUntil([this, sdk] {
    // The handler is looked up anew at each poll. Offline, IsTimedOut is already up when the wait
    // begins; with a silent SDK it comes at about 8 seconds, some 2 after the six one-second
    // pauses.
    auto consent = sdk ? sdk->gDPRConsentHandler : engine::Ref<GDPRConsentHandler>();
    return GDPRInitialization || !consent || consent->IsTimedOut;
  });
  if (!AllSDKInitialized) co_return;
  Step("proceed");
  if (AdsManager* ads = AdsManager::Current()) ads->ResetTimerOnStartAdTime();
  auto analytics = AnalyticsManager::Instance;
  if (analytics) analytics->ConsentCallBack();
  Print::Message({Print::sdk, "All Plugins", AllSDKInitialized ? "True" : "False"});
  auto facade = CustomAdsScript::Instance;
  if (((facade && facade->SHOW_VERBOSE) || (sdk && sdk->InTestingMode)) && analytics && analytics->gameAnalyticsEventScript) {
    analytics->gameAnalyticsEventScript->PrintGAConfigValues();
  }
  co_await engine::WaitForSeconds(0.5f);
  Step("splash_ad");
  if (AdsManager* ads = AdsManager::Current()) ads->ShowSplashAd(3, facade && facade->AdmobInterOnStart);
  // Armed after the splash ad has been asked for, so the watch puts up no offline alert before it.
  InternetChecker::StartCheckingInternetConnection = true;
  Step("connectivity");
}

static engine::Registration<PluginsInitializerScript> pluginsInitializerScriptReg("PluginsInitializerScript", [](auto&) {});

}  // namespace TarnwickMediation
