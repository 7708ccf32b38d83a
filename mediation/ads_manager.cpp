/*
 * Chooses between the two ad sources, maxAds and AdmobManager, for each ad format and runs the
 * first loading pass. StartLoadingAds waits for both sources and then starts either the fixed
 * half-second sequence or the configured order, where an entry waits for an answer or a timeout.
 * The show methods first apply shared gates: the review switch, device memory and, for full-screen
 * ads, IsAdShowing. They then store placement and reward callbacks, which the units read back
 * later through Current(). Update must run every frame for the interstitial timer to advance.
 */
#include "mediation/ads_manager.h"

#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "mediation/ad_mob_manager.h"
#include "mediation/custom_ads_script.h"
#include "mediation/error_event.h"
#include "mediation/max_manager.h"
#include "mediation/plugins_initializer_script.h"
#include "mediation/print.h"
#include "mediation/request_time_out.h"
#include "mediation/sdk_manager.h"
#include "services/service_hub.h"

// An explicit specialization must be declared before the template is first instantiated for that
// type, so both stand ahead of the class code and the field registration.
template <>
struct engine::EnumNames<TarnwickMediation::AdsLoadingOrder> {
  // A name's position is its enum value, so the order must follow the enum: index 5 is MaxBanner.
  static constexpr std::array names{"AdmobBanner",      "AdmobSqaureBanner", "AdmobInterstitial",
                                    "AdmobRewardedVideo", "AdmobRewardedInterstitial", "MaxBanner",
                                    "MaxSqaureBanner",  "MaxInterstitial",   "MaxRewardedVideo"};
};
template <>
struct engine::EnumNames<TarnwickMediation::BannerSize> {
  static constexpr std::array names{"Adaptive", "Simple_320x50"};
};

namespace TarnwickMediation {

// Asks the current runtime's services, which lets static code use it without a manager.
// IsDeviceValid needs more than 1024, so a device reporting exactly 1024 gets no ads.
int AdsManager::SystemMemoryMb() {
  return services::ServiceHub::Of(engine::Runtime::Current()).settings().ads.deviceMemoryMb;
}

// With no CustomAdsScript present the answer is false, and this gate doesn't hold ads back.
bool AdsManager::IsReviewboolEnabled() {
  auto ads = CustomAdsScript::Instance;
  return ads && ads->REVIEW_BOOL;
}

// Looked up afresh on each call and null while there is no SDKManager or it has no ads manager, so
// callers check the result.
AdsManager* AdsManager::Current() {
  auto sdk = SDKManager::Instance;
  return sdk ? sdk->adsManager.get() : nullptr;
}

PluginsInitializerScript* AdsManager::Plugins() {
  auto sdk = SDKManager::Instance;
  return sdk ? sdk->pluginsInitializerScript.get() : nullptr;
}

// Counts AdTimeExtra down by the frame time and on below zero. With 0.01 s left and a 0.016 s
// frame it reaches -0.006 and CanShowAdNow turns true. A timer reset shows in CanShowAdNow from
// the next Update on.
void AdsManager::Update() {
  AdTimeExtra -= runtime().time().deltaTime;
  CanShowAdNow = AdTimeExtra <= 0;
}

// The first session uses START_AD_TIME if it is above zero; otherwise AD_TIME applies. With values
// 60 and 30, session 1 starts at 60 and session 2 at 30. Without CustomAdsScript the timer keeps
// its value.
void AdsManager::ResetTimerOnStartAdTime() {
  auto ads = CustomAdsScript::Instance;
  if (!ads) return;
  bool firstLaunch = CustomAdsScript::SeassionNumber() == 1;
  AdTimeExtra = ads->START_AD_TIME > 0 && firstLaunch ? ads->START_AD_TIME : ads->AD_TIME;
}

void AdsManager::ResetAdTimer() {
  if (auto ads = CustomAdsScript::Instance) AdTimeExtra = ads->AD_TIME;
}

engine::Task AdsManager::StartLoadingAds() {
  // Plugins() is fetched again at every check, since the start-up object may not exist when the
  // wait begins. If one source never reports itself initialized, no loading starts.
  co_await engine::WaitUntil([] {
    auto* p = Plugins();
    return p && p->AdmobIsInitialized && p->MaxMediationIsInitialized;
  });
  // Read after the wait, so the choice rests on the values as they stand then.
  auto ads = CustomAdsScript::Instance;
  auto* p = Plugins();
  // The timed sequence needs both Firebase and a nonzero strategy; in other cases the configured
  // order runs.
  if (p && p->FirebaseInitialized && ads && ads->ADS_LOADING_STRATEGY != 0) {
    StartCoroutine(LoadAds());
  } else {
    StartCoroutine(StartRequestingAds());
  }
}

// The numbers match the AdsLoadingOrder enum values, and other values do nothing. Both source
// references must be set, which LoadAds checks before the call.
void AdsManager::LoadInFixedOrder(int i) {
  switch (i) {
    case 0: AdmobManager->LoadBanner(); break;
    case 1: AdmobManager->LoadSqaureBanners(); break;
    case 2: AdmobManager->RequestInterstitial(); break;
    case 3: AdmobManager->RequestRewardBasedVideo(); break;
    case 4: AdmobManager->LoadRewardedInterstitial(); break;
    case 5: maxAds->LoadBanner(); break;
    case 6: maxAds->LoadMRecAds(); break;
    case 7: maxAds->LoadInterstitial(); break;
    case 8: maxAds->LoadRewardedAd(); break;
  }
}

// The coroutines keep their per-step state in members: nothing with a
// destructor lives in a loop body of a coroutine frame.
engine::Task AdsManager::LoadAds() {
  Print::Message({Print::adstatus, "Ads Loading Started With Strategy Seconds Delay"});
  // The wait comes before each load, so the first goes out after 0.5 s and the ninth after about
  // 4.5 s, whether or not earlier ones were answered.
  engine::WaitForSeconds wait(0.5f);
  for (int i = 0; i < 9; ++i) {
    co_await wait;
    // Checked at every step because a reference can change during the waits. A missing source
    // skips the load but not the delay.
    if (AdmobManager && maxAds) LoadInFixedOrder(i);
  }
}

// Fills e with the calls for one unit, so the pass can treat the nine alike. It returns false if
// either source is missing, even when the entry belongs to the other one. The lambdas hold plain
// pointers, so an entry must not be used after its manager is gone.
bool AdsManager::Entry(AdsLoadingOrderEntry which, LoadingEntry& e) {
  AdMobManager* a = AdmobManager.get();
  MaxManager* m = maxAds.get();
  if (!a || !m) return false;
  switch (which) {
    case AdsLoadingOrderEntry::AdmobBanner:
      e = {"AdmobBannerTimeOut", "AdmobBanner CallBack", [a] { a->LoadBanner(); },
           [a] { return a->IsAnyBannerCallBackReceived(); }, [a] { return a->IsBannerLoaded(); }};
      return true;
    case AdsLoadingOrderEntry::AdmobSqaureBanner:
      e = {"AdmobSqaureBannerTimeOut", "AdmobSqaureBanner", [a] { a->LoadSqaureBanners(); },
           [a] { return a->IsAnySqaureBannerCallBackReceived(); }, [a] { return a->IsSqaureBannerLoaded(); }};
      return true;
    case AdsLoadingOrderEntry::AdmobInterstitial:
      e = {"AdmobIntersitialTimeOut", "AdmobIntersitial", [a] { a->RequestInterstitial(); },
           [a] { return a->IsAnyInterstitialCallBackReceived(); }, [a] { return a->IsInterstitialLoaded(); }};
      return true;
    case AdsLoadingOrderEntry::AdmobRewardedVideo:
      e = {"AdmobRewardedVideoTimeOut", "AdmobRewardedVideo", [a] { a->RequestRewardBasedVideo(); },
           [a] { return a->IsAnyRewardedVideoCallBackReceived(); }, [a] { return a->IsVideoLoaded(); }};
      return true;
    case AdsLoadingOrderEntry::AdmobRewardedInterstitial:
      e = {"AdmobRewardedInterstitialTimeOut", "AdmobRewardedInterstitial", [a] { a->LoadRewardedInterstitial(); },
           [a] { return a->IsAnyRewardedInterstitialCallBackReceived(); },
           [a] { return a->IsRewardedInterstitialLoaded(); }};
      return true;
    case AdsLoadingOrderEntry::MaxBanner:
      e = {"MaxBannerTimeOut", "MaxBanner", [m] { m->LoadBanner(); }, [m] { return m->IsAnyBannerCallBackReceived(); },
           [m] { return m->IsBannerLoaded(); }};
      return true;
    case AdsLoadingOrderEntry::MaxSqaureBanner:
      e = {"MaxSquareBannerTimeOut", "MaxSqaureBanner", [m] { m->LoadMRecAds(); },
           [m] { return m->IsAnySqaureBannerCallBackReceived(); }, [m] { return m->IsSqaureBannerLoaded(); }};
      return true;
    case AdsLoadingOrderEntry::MaxInterstitial:
      e = {"MaxIntersitialTimeOut", "MaxIntersitial", [m] { m->LoadInterstitial(); },
           [m] { return m->IsAnyInterstitialCallBackReceived(); }, [m] { return m->IsInterstitialLoaded(); }};
      return true;
    case AdsLoadingOrderEntry::MaxRewardedVideo:
      e = {"MaxRewardedVideoTimeOut", "MaxRewardedVideo", [m] { m->LoadRewardedAd(); },
           [m] { return m->IsAnyRewardedVideoCallBackReceived(); }, [m] { return m->IsVideoLoaded(); }};
      return true;
  }
  // Reached for a number outside the enum, which the pass then skips.
  return false;
}

// Here AdsLoadingOrder is the member list, not the enum, and i must be below its size. On false
// nothing was started, so the caller must not wait for this entry.
bool AdsManager::BeginLoadingEntry(size_t i) {
  if (!Entry(AdsLoadingOrder[i], entry_)) return false;
  // Each entry gets its own flag. A timer left over from an earlier entry sets the old one and
  // can't end the wait for the current entry.
  entryTimedOut_ = std::make_shared<bool>(false);
  entry_.load();
  // The timer takes copies of the flag and the answer check, because entry_ will have been
  // overwritten if the pass has moved on by the time it fires.
  StartRequestTimeOut(entry_.timeOutName, AdRequestTimeOutValue, [timedOut = entryTimedOut_, answered = entry_.answered] {
    if (!answered()) *timedOut = true;
  });
  return true;
}

// Loaded and timed out are separate results: a load that fails promptly prints False for both. It
// must run before the next BeginLoadingEntry replaces entry_ and its flag.
void AdsManager::EndLoadingEntry() {
  Print::Message({Print::adstatus, entry_.label, Print::Bool(entry_.loaded()), "TimedOut", Print::Bool(*entryTimedOut_)});
}

engine::Task AdsManager::StartRequestingAds() {
  Print::Message({Print::adstatus, "Ads Loading Started With Strategy waituntill Delay"});
  // The condition reads the members through this, so the same wait object serves each entry in
  // turn.
  engine::WaitUntil answeredOrTimedOut([this] { return entry_.answered() || *entryTimedOut_; });
  for (size_t i = 0; i < AdsLoadingOrder.size(); ++i) {
    // An entry that can't start is passed over without waiting; its answer check could be empty or
    // belong to the previous entry.
    if (!BeginLoadingEntry(i)) continue;
    co_await answeredOrTimedOut;
    EndLoadingEntry();
  }
}

// Gives each timer an object of its own, named after the entry, so that several can run side by
// side.
void AdsManager::StartRequestTimeOut(const std::string& timerName, int _time, std::function<void()> FinishedCallBack) {
  engine::GameObject& go = runtime().CreateObject(timerName);
  go.AddComponent<RequestTimeOut>().StartTimer(_time, std::move(FinishedCallBack));
}

// Session 1, review mode and devices with too little memory get no splash ad, and the splash phase
// ends at once.
void AdsManager::ShowSplashAd(int sessionnumber, bool serverValue) {
  if (sessionnumber == 1 || IsReviewboolEnabled() || !IsDeviceValid()) {
    IsSplashAdShown = true;
    return;
  }
  // The server value prefers the splash interstitial. If it is off or that ad isn't loaded, a
  // loaded app-open ad takes its place.
  if (serverValue && IsSplashInterstitialLoaded()) {
    // Set before the show because the interstitial unit reads it for its reports.
    InterstitialPlacement = "AdmobSplashIntersitial";
    AdmobManager->ShowSplashInterstitial();
  } else if (IsAppOpenLoaded()) {
    ShowAppOpen();
  }
  // The phase ends 1 s later whether or not an ad was shown, and doesn't wait for the ad to close.
  Invoke("SplashAdIsShown", 1, [this] { SplashAdIsShown(); });
}

bool AdsManager::IsSplashInterstitialLoaded() { return AdmobManager && AdmobManager->IsSplashInterstitialLoaded(); }
bool AdsManager::IsAppOpenLoaded() { return AdmobManager && AdmobManager->IsAppOpenLoaded(); }

// Repeats the gates because it is public and can be called outside the splash phase.
void AdsManager::ShowAppOpen() {
  if (IsReviewboolEnabled() || !IsDeviceValid() || IsAdShowing || !IsAppOpenLoaded()) return;
  try {
    AdmobManager->ShowOpenAd();
  } catch (const std::exception& e) {
    SendErrorEvent(runtime(), std::string("Error On ShowMediationAd: ") + e.what());
  }
}

// The two sources number the positions differently: BottomCenter is 7 for maxAds and 1 for
// AdmobManager. Passing the wrong last argument would place the banner elsewhere, as 1 means
// TopCenter for maxAds. An unknown position gives 0.
int AdsManager::ConvertBannerPosition(BannerPosition p, bool, bool IsMediationBanners) {
  switch (p) {
    case BannerPosition::TopCenter: return IsMediationBanners ? 1 : 0;
    case BannerPosition::BottomCenter: return IsMediationBanners ? 7 : 1;
    case BannerPosition::TopLeft: return IsMediationBanners ? 0 : 2;
    case BannerPosition::TopRight: return IsMediationBanners ? 2 : 3;
  }
  return 0;
}

// When ads aren't allowed, banners already on screen are taken down too, not just left as they
// are.
void AdsManager::ShowBanners(BannerType bannerType, BannerPosition adPosition, bool BannerOnBottomAndSqaureBannerOnTop) {
  if (IsReviewboolEnabled() || !IsDeviceValid()) {
    HideBanner();
    HideSqaureBanner();
    return;
  }
  switch (bannerType) {
    case BannerType::SimpleBanner:
      ShowBanner(true, adPosition);
      HideSqaureBanner();
      break;
    case BannerType::SqaureBanner:
      HideBanner();
      ShowSqaureBanner(true, adPosition);
      break;
    // adPosition is ignored here and the two banners take opposite edges: with true, the simple
    // one is at the bottom and the square one at the top.
    case BannerType::Both:
      ShowBanner(true, BannerOnBottomAndSqaureBannerOnTop ? BannerPosition::BottomCenter : BannerPosition::TopCenter);
      ShowSqaureBanner(true, BannerOnBottomAndSqaureBannerOnTop ? BannerPosition::TopCenter : BannerPosition::BottomCenter);
      break;
    default:
      HideBanner();
      HideSqaureBanner();
  }
}

// Both sources are hidden first, so a change of source can't leave two banners up. maxAds goes
// first if its banner is loaded, then AdmobManager; if neither is ready nothing is visible. With
// status false the call just hides.
void AdsManager::ShowBanner(bool status, BannerPosition adPosition) {
  if (maxAds) maxAds->HideBanner();
  if (AdmobManager) AdmobManager->HideBanner();
  if (!status) return;
  if (maxAds && maxAds->IsBannerLoaded()) {
    maxAds->ShowBanner(ConvertBannerPosition(adPosition, false, true));
  } else if (AdmobManager && AdmobManager->IsBannerLoaded()) {
    AdmobManager->ShowBanner(ConvertBannerPosition(adPosition, false, false));
  }
}

// Works like ShowBanner but on the square banners alone, so both kinds can be on screen together.
void AdsManager::ShowSqaureBanner(bool status, BannerPosition adPosition) {
  if (maxAds) maxAds->HideSquareBanner();
  if (AdmobManager) AdmobManager->HideSquareBanner();
  if (!status) return;
  if (maxAds && maxAds->IsSqaureBannerLoaded()) {
    maxAds->ShowSquareBanner(ConvertBannerPosition(adPosition, true, true));
  } else if (AdmobManager && AdmobManager->IsSqaureBannerLoaded()) {
    AdmobManager->ShowSquareBanner(ConvertBannerPosition(adPosition, true, false));
  }
}

void AdsManager::HideBanner() {
  if (maxAds) maxAds->HideBanner();
  if (AdmobManager) AdmobManager->HideBanner();
}

void AdsManager::HideSqaureBanner() {
  if (maxAds) maxAds->HideSquareBanner();
  if (AdmobManager) AdmobManager->HideSquareBanner();
}

// The timer holds the ad back only if _withtimer is set; the other gates apply to each call.
void AdsManager::ShowIntersitial(const std::string& placement, InterstitialType type, bool _withtimer, bool _resettimer) {
  if (IsReviewboolEnabled() || !IsDeviceValid() || IsAdShowing || (_withtimer && !CanShowAdNow)) return;
  try {
    // Stored before the show, since the unit's events read the placement from here.
    InterstitialPlacement = placement;
    Print::Message({Print::adcall, "Interstitial Placement", placement});
    // A Mediation request falls back to AdmobManager when maxAds has nothing loaded. Other types
    // go straight to AdmobManager.
    if (type == InterstitialType::Mediation && maxAds && maxAds->IsInterstitialLoaded()) {
      maxAds->ShowInterstitial();
    } else if (AdmobManager && AdmobManager->IsInterstitialLoaded()) {
      AdmobManager->ShowInterstitial();
    }
    if (_resettimer) ResetAdTimer();
  } catch (const std::exception& e) {
    SendErrorEvent(runtime(), std::string("Error On ShowMediationAd: ") + e.what());
  }
}

bool AdsManager::IsInterstitialLoaded() {
  return (AdmobManager && AdmobManager->IsInterstitialLoaded()) || (maxAds && maxAds->IsInterstitialLoaded());
}

void AdsManager::ShowRewardedVideo(const std::string& Placement, std::function<void()> RewardCallBack) {
  // Comes before the list is cleared, so a call made while a video is on screen can't wipe that
  // video's pending callback.
  if (IsReviewboolEnabled() || !IsDeviceValid() || IsAdShowing) return;
  // Drops a callback left from a video that was closed without a reward, so one reward can't grant
  // two.
  RewardedVideoCallBack.clear();
  RewardedVideoCallBack.push_back(std::move(RewardCallBack));
  RewardedVideoPlacement = Placement;
  Print::Message({Print::adcall, "Video Placement", Placement});
  try {
    if (maxAds && maxAds->IsVideoLoaded()) {
      maxAds->ShowRewardedAd();
    } else if (AdmobManager && AdmobManager->IsVideoLoaded()) {
      AdmobManager->ShowRewardBasedVideo();
    } else {
      // With no video there will be no reward event, so the callback isn't kept.
      RewardedVideoCallBack.clear();
      SDKManager::ShowToast("No Video Available");
    }
  } catch (const std::exception& e) {
    SendErrorEvent(runtime(), std::string("Error On ShowRewardedVideo: ") + e.what());
  }
}

bool AdsManager::IsVideoLoaded() {
  return (AdmobManager && AdmobManager->IsVideoLoaded()) || (maxAds && maxAds->IsVideoLoaded());
}

// AdmobManager is the sole source for this format. Its callback list is separate from the rewarded
// video's, and GiveReward picks between them by the unit's kind.
void AdsManager::ShowRewardedInterstitial(const std::string& Placement, std::function<void()> RewardCallBack) {
  if (IsReviewboolEnabled() || !IsDeviceValid() || IsAdShowing) return;
  try {
    RewardedIntersititialCallBack.clear();
    RewardedIntersititialCallBack.push_back(std::move(RewardCallBack));
    RewardedIntersititialPlacement = Placement;
    Print::Message({Print::adcall, "RewardedInterstitial Placement", Placement});
    // This check also covers a missing AdmobManager, which makes the next call possible without
    // another test.
    if (IsRewardedInterstitialLoaded()) {
      AdmobManager->ShowRewardedInterstitial();
    } else {
      // Unlike the rewarded video, this format shows no toast when nothing is loaded.
      RewardedIntersititialCallBack.clear();
    }
  } catch (const std::exception& e) {
    SendErrorEvent(runtime(), std::string("Error On ShowRewardedInterstitial: ") + e.what());
  }
}

bool AdsManager::IsRewardedInterstitialLoaded() { return AdmobManager && AdmobManager->IsRewardedInterstitialLoaded(); }

// Describes the two sources and the loading and banner settings. Run-time state such as the timer,
// placements and callbacks is left out and starts from its defaults.
static engine::Registration<AdsManager> adsManagerReg("AdsManager", [](auto& f) {
  f.Field("maxAds", &AdsManager::maxAds);
  f.Field("AdmobManager", &AdsManager::AdmobManager);
  f.Field("AdsLoadingOrder", &AdsManager::AdsLoadingOrder);
  f.Field("AdRequestTimeOutValue", &AdsManager::AdRequestTimeOutValue);
  f.Field("SimpleBannerSize", &AdsManager::SimpleBannerSize);
  f.Field("UseSimpleBannerFixedPosition", &AdsManager::UseSimpleBannerFixedPosition);
  f.Field("UseSqaureBannerFixPosition", &AdsManager::UseSqaureBannerFixPosition);
  f.Field("DeviceAbove2GB", &AdsManager::DeviceAbove2GB);
});

}  // namespace TarnwickMediation
