/*
 * Gives callers a single object for the mediation SDK and forwards ad operations to the unit of
 * the format concerned. The unit references have to be set before the forwarding calls are used,
 * and the interstitial and rewarded units ignore Load until
 * PluginsInitializerScript::MaxMediationIsInitialized is up.
 */
#pragma once
// MaxManager: starts the ad mediation SDK and holds its units; every other
// operation is a one-line delegation to one unit. Main thread; the SDK's
// completion reaches it through ThreadDispatcher.
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "mediation/banner_units.h"
#include "mediation/max_full_screen_units.h"

namespace TarnwickMediation {

class MaxManager : public engine::Component {
 public:
  std::string MaxSdkKey;  // from the services settings
  engine::Ref<MaxBannerScript> maxBannerScript;
  engine::Ref<MaxSqaureBannerScript> maxSqaureBannerScript;
  engine::Ref<MaxIntersititialScript> maxIntersititialScript;
  engine::Ref<MaxRewardedVideoScript> maxRewardedVideoScript;

  void Awake() override;
  void InitializeMaxMediation();
  void OnSdkInitializedCallBack();

  void LoadBanner() { maxBannerScript->Load(); }
  void ShowBanner(int bannerPosition) { maxBannerScript->Show(bannerPosition); }
  void HideBanner() { maxBannerScript->Hide(); }
  bool IsBannerLoaded();
  bool IsAnyBannerCallBackReceived() { return maxBannerScript->callbackreceived; }
  void LoadMRecAds() { maxSqaureBannerScript->Load(); }
  void ShowSquareBanner(int MrecPosition) { maxSqaureBannerScript->Show(MrecPosition); }
  void HideSquareBanner() { maxSqaureBannerScript->Hide(); }
  bool IsSqaureBannerLoaded();
  bool IsAnySqaureBannerCallBackReceived() { return maxSqaureBannerScript->callbackreceived; }
  void LoadInterstitial() { maxIntersititialScript->Load(); }
  // Does nothing, and says nothing, when the SDK has no ready interstitial.
  void ShowInterstitial() { maxIntersititialScript->Show(); }
  bool IsInterstitialLoaded();
  // True after a failed load too, once the unit is hooked; an unset unit answers false.
  bool IsAnyInterstitialCallBackReceived() { return maxIntersititialScript && maxIntersititialScript->callbackreceived; }
  void LoadRewardedAd() { maxRewardedVideoScript->Load(); }
  // The reward arrives later, through AdsManager's RewardedVideoCallBack list, so that must be
  // filled before the reward event is handled.
  void ShowRewardedAd() { maxRewardedVideoScript->Show(); }
  bool IsVideoLoaded();
  bool IsAnyRewardedVideoCallBackReceived() { return maxRewardedVideoScript && maxRewardedVideoScript->callbackreceived; }
};

}  // namespace TarnwickMediation
