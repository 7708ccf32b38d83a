/*
 * Gives callers a single object through which to load, show, hide and query the ad network's
 * units. Awake supplies the unit ids, InitializeAdmob starts the SDK, and the completion handler
 * marks the source ready and requests the first ads. Commands dereference their unit directly, so
 * it must be set, whereas the queries for a loaded ad answer false for an unset one.
 */
#pragma once
// AdMobManager: starts the ad network SDK and holds its seven units; every
// other operation is a one-line delegation to one unit. Main thread; the
// SDK's completion reaches it through ThreadDispatcher.
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "mediation/admob_full_screen_units.h"
#include "mediation/banner_units.h"

namespace TarnwickMediation {

class AdMobManager : public engine::Component {
 public:
  std::string AdmobAppId;
  engine::Ref<AdmobAppOpenScript> appOpenScript;
  engine::Ref<AdmobBannerScript> bannerScript;
  engine::Ref<AdmobSqaureBannerScript> sqaureBannerScript;
  engine::Ref<AdmobIntersititialScript> intersititialScript;
  // The same class as the ordinary interstitial but a separate handle with its own id, so the two
  // can be loaded and shown independently.
  engine::Ref<AdmobIntersititialScript> splashInterstitialScript;
  engine::Ref<AdmobRewardedVideoScript> rewardedVideoScript;
  engine::Ref<AdmobRewardedInterstitialScript> rewardedInterstitialScript;

  // The unit ids come from the services settings.
  void Awake() override;
  // The SDK is not ready when this returns: readiness comes with the queued completion, which sets
  // PluginsInitializerScript::AdmobIsInitialized.
  void InitializeAdmob();
  // Changes nothing outside testing mode. InitializeAdmob calls it, so calling it alone is needed
  // only to apply test ids earlier.
  void SetAdIDs();
  void OnMobileSDKInitiazeComplete();

  void ShowSplashInterstitial() { splashInterstitialScript->Show(); }
  bool IsSplashInterstitialLoaded() { return splashInterstitialScript && splashInterstitialScript->IsLoaded(); }
  void LoadOpenAd() { appOpenScript->Load(); }
  void ShowOpenAd() { appOpenScript->Show(); }
  // The app-open unit is asked through HoldsAd and the banners through HoldsView, while the other
  // full-screen units answer through IsLoaded.
  bool IsAppOpenLoaded() { return appOpenScript && appOpenScript->HoldsAd(); }
  void LoadBanner() { bannerScript->Load(); }
  // The position is passed on unchanged; its meaning is up to the banner script.
  void ShowBanner(int adPosition) { bannerScript->Show(adPosition); }
  void HideBanner() { bannerScript->Hide(); }
  bool IsBannerLoaded() { return bannerScript && bannerScript->HoldsView(); }
  // The banner script must be set before this is asked, as an unset handle is not turned into
  // false here.
  bool IsAnyBannerCallBackReceived() { return bannerScript->callbackreceived; }
  void LoadSqaureBanners() { sqaureBannerScript->Load(); }
  void ShowSquareBanner(int adPosition) { sqaureBannerScript->Show(adPosition); }
  void HideSquareBanner() { sqaureBannerScript->Hide(); }
  bool IsSqaureBannerLoaded() { return sqaureBannerScript && sqaureBannerScript->HoldsView(); }
  bool IsAnySqaureBannerCallBackReceived() { return sqaureBannerScript->callbackreceived; }
  void RequestInterstitial() { intersititialScript->Load(); }
  void ShowInterstitial() { intersititialScript->Show(); }
  bool IsInterstitialLoaded() { return intersititialScript && intersititialScript->IsLoaded(); }
  bool IsAnyInterstitialCallBackReceived() { return intersititialScript && intersititialScript->callbackreceived; }
  void RequestRewardBasedVideo() { rewardedVideoScript->Load(); }
  void ShowRewardBasedVideo() { rewardedVideoScript->Show(); }
  bool IsVideoLoaded() { return rewardedVideoScript && rewardedVideoScript->IsLoaded(); }
  bool IsAnyRewardedVideoCallBackReceived() { return rewardedVideoScript && rewardedVideoScript->callbackreceived; }
  void LoadRewardedInterstitial() { rewardedInterstitialScript->Load(); }
  void ShowRewardedInterstitial() { rewardedInterstitialScript->Show(); }
  bool IsRewardedInterstitialLoaded() { return rewardedInterstitialScript && rewardedInterstitialScript->IsLoaded(); }
  bool IsAnyRewardedInterstitialCallBackReceived() {
    return rewardedInterstitialScript && rewardedInterstitialScript->callbackreceived;
  }
};

}  // namespace TarnwickMediation
