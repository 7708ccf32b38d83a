// Start-up of the two ad sources.
#include "engine/component_registry.h"
#include "mediation/ad_mob_manager.h"
#include "mediation/ads_manager.h"
#include "mediation/error_event.h"
#include "mediation/max_manager.h"
#include "mediation/plugins_initializer_script.h"
#include "mediation/print.h"
#include "mediation/sdk_manager.h"
#include "services/service_hub.h"

namespace TarnwickMediation {

namespace {
void SetFlag(bool PluginsInitializerScript::*flag, bool value) {
  // The pointer to member lets one helper set either source's initialised flag. When there is no
  // plugins object the write is dropped.
  if (auto* p = AdsManager::Plugins()) p->*flag = value;
}
}  // namespace

// Gives every unit that is set its configured id. This has to come before InitializeAdmob, which
// may put test ids over these and whose completion starts the first loads.
void AdMobManager::Awake() {
  auto& ids = services::ServiceHub::Of(runtime()).settings().ads.adNetwork;
  AdmobAppId = ids.appId;
  if (appOpenScript) appOpenScript->ADID = ids.appOpen;
  if (bannerScript) bannerScript->ADID = ids.banner;
  if (sqaureBannerScript) sqaureBannerScript->ADID = ids.squareBanner;
  if (intersititialScript) intersititialScript->ADID = ids.interstitial;
  if (splashInterstitialScript) splashInterstitialScript->ADID = ids.splashInterstitial;
  if (rewardedVideoScript) rewardedVideoScript->ADID = ids.rewarded;
  if (rewardedInterstitialScript) rewardedInterstitialScript->ADID = ids.rewardedInterstitial;
}

void AdMobManager::SetAdIDs() {
  auto sdk = SDKManager::Instance;
  // Testing mode is looked up when the SDK is started, not in Awake. Without an SDKManager, or
  // outside testing mode, the ids from Awake stay in place.
  if (!sdk || !sdk->InTestingMode) return;
  // The test ids are shared where the configured ones are separate: both banner shapes take the
  // banner id, and both interstitials take the interstitial id.
  auto& test = services::ServiceHub::Of(runtime()).settings().ads.adNetworkTest;
  if (appOpenScript) appOpenScript->ADID = test.appOpen;
  if (bannerScript) bannerScript->ADID = test.banner;
  if (sqaureBannerScript) sqaureBannerScript->ADID = test.banner;
  if (intersititialScript) intersititialScript->ADID = test.interstitial;
  if (splashInterstitialScript) splashInterstitialScript->ADID = test.interstitial;
  if (rewardedVideoScript) rewardedVideoScript->ADID = test.rewarded;
  if (rewardedInterstitialScript) rewardedInterstitialScript->ADID = test.rewardedInterstitial;
}

void AdMobManager::InitializeAdmob() {
  SetFlag(&PluginsInitializerScript::AdmobIsInitialized, false);
  // The ids must be settled before the SDK starts, because its completion requests ads with
  // whatever ADID the units hold by then.
  SetAdIDs();
  try {
    // The queue and the handle are taken here and copied into the callback, which may run on
    // another thread. That callback only enqueues; the handle is tested later on the main thread,
    // so a manager destroyed in the meantime turns the completion into a no-op.
    auto queue = ThreadDispatcher::Queue();
    auto self = ref<AdMobManager>();
    services::ServiceHub::Of(runtime()).adNetwork().Initialize([queue, self] {
      queue->Enqueue([self] {
        if (self) self->OnMobileSDKInitiazeComplete();
      });
    });
  } catch (const std::exception& e) {
    // An exception from the start-up call ends here as an error event, so the caller carries on
    // with the source marked as not initialised.
    SetFlag(&PluginsInitializerScript::AdmobIsInitialized, false);
    SendErrorEvent(runtime(), std::string("Error On MobileAds.Initialize: ") + e.what());
  }
}

void AdMobManager::OnMobileSDKInitiazeComplete() {
  SetFlag(&PluginsInitializerScript::AdmobIsInitialized, true);
  if (splashInterstitialScript) splashInterstitialScript->Load();
  // The app-open load follows the splash load by half a second. The unit is tested when the timer
  // fires, since it may be gone by then and LoadOpenAd dereferences it directly.
  Invoke("LoadOpenAd", 0.5f, [this] {
    if (appOpenScript) LoadOpenAd();
  });
}

void MaxManager::Awake() {
  auto& ids = services::ServiceHub::Of(runtime()).settings().ads.mediation;
  MaxSdkKey = ids.sdkKey;
  if (maxBannerScript) maxBannerScript->ADID = ids.banner;
  if (maxSqaureBannerScript) maxSqaureBannerScript->ADID = ids.squareBanner;
  if (maxIntersititialScript) maxIntersititialScript->ADID = ids.interstitial;
  if (maxRewardedVideoScript) maxRewardedVideoScript->ADID = ids.rewarded;
}

// Follows the same path as InitializeAdmob, with the flag cleared first and the completion queued
// for the main thread, but has no step for test ids.
void MaxManager::InitializeMaxMediation() {
  SetFlag(&PluginsInitializerScript::MaxMediationIsInitialized, false);
  try {
    // The advertiser id is read inside the try block, so an exception from it also becomes an
    // error event and the SDK is then not started.
    std::string id = SDKManager::GetAndroidAdvertiserId();
    Print::Message({Print::analytics, "gadId", id});
    auto queue = ThreadDispatcher::Queue();
    auto self = ref<MaxManager>();
    services::ServiceHub::Of(runtime()).adMediation().Initialize([queue, self] {
      queue->Enqueue([self] {
        if (self) self->OnSdkInitializedCallBack();
      });
    });
  } catch (const std::exception& e) {
    SetFlag(&PluginsInitializerScript::MaxMediationIsInitialized, false);
    SendErrorEvent(runtime(), std::string("Error On MaxSdk.InitializeSdk: ") + e.what());
  }
}

void MaxManager::OnSdkInitializedCallBack() {
  // The flag goes up before the units hook their callbacks, so code run by those hooks already
  // finds the source initialised.
  SetFlag(&PluginsInitializerScript::MaxMediationIsInitialized, true);
  if (maxBannerScript) maxBannerScript->HookCallBacks();
  if (maxSqaureBannerScript) maxSqaureBannerScript->HookCallBacks();
  if (maxIntersititialScript) maxIntersititialScript->HookCallBacks();
  if (maxRewardedVideoScript) maxRewardedVideoScript->HookCallBacks();
}

namespace {
// Shared gate of the four queries below: without a plugins object, or before initialisation
// completes, each of them answers false.
bool MaxReady() {
  auto* p = AdsManager::Plugins();
  return p && p->MaxMediationIsInitialized;
}
}  // namespace

// The order of the tests matters, as the handle is checked before it is dereferenced. The two
// banners are read through a plain flag, the full-screen units through IsLoaded.
bool MaxManager::IsBannerLoaded() { return MaxReady() && maxBannerScript && maxBannerScript->isloaded; }
bool MaxManager::IsSqaureBannerLoaded() { return MaxReady() && maxSqaureBannerScript && maxSqaureBannerScript->isloaded; }
bool MaxManager::IsInterstitialLoaded() { return MaxReady() && maxIntersititialScript && maxIntersititialScript->IsLoaded(); }
bool MaxManager::IsVideoLoaded() { return MaxReady() && maxRewardedVideoScript && maxRewardedVideoScript->IsLoaded(); }

// Only the unit handles are content fields; the app id is filled in by Awake.
static engine::Registration<AdMobManager> regAdmob("AdMobManager", [](auto& f) {
  f.Field("appOpenScript", &AdMobManager::appOpenScript);
  f.Field("bannerScript", &AdMobManager::bannerScript);
  f.Field("sqaureBannerScript", &AdMobManager::sqaureBannerScript);
  f.Field("intersititialScript", &AdMobManager::intersititialScript);
  f.Field("splashInterstitialScript", &AdMobManager::splashInterstitialScript);
  f.Field("rewardedVideoScript", &AdMobManager::rewardedVideoScript);
  f.Field("rewardedInterstitialScript", &AdMobManager::rewardedInterstitialScript);
});
static engine::Registration<MaxManager> regMax("MaxManager", [](auto& f) {
  f.Field("maxBannerScript", &MaxManager::maxBannerScript);
  f.Field("maxSqaureBannerScript", &MaxManager::maxSqaureBannerScript);
  f.Field("maxIntersititialScript", &MaxManager::maxIntersititialScript);
  f.Field("maxRewardedVideoScript", &MaxManager::maxRewardedVideoScript);
});

}  // namespace TarnwickMediation
