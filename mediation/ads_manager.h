#pragma once
// AdsManager: the mediation core between the ads facade and the two ad
// sources. For each format it decides whether an ad may be shown now and
// from which source, runs the first loading pass of all units (wait-until or
// seconds-delay), keeps the interstitial timer, shows the splash and app-open
// ads, places the banners, and holds the run's two flags: the splash phase is
// over, a full-screen ad is on screen. Both flags belong to the runtime, like
// every other piece of game state. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/per_runtime.h"
#include "engine/ref.h"
#include "engine/task.h"
#include "mediation/ads_types.h"

namespace TarnwickMediation {

class AdMobManager;
class MaxManager;
class PluginsInitializerScript;

enum class AdsLoadingOrder {
  AdmobBanner = 0,
  AdmobSqaureBanner = 1,
  AdmobInterstitial = 2,
  AdmobRewardedVideo = 3,
  AdmobRewardedInterstitial = 4,
  MaxBanner = 5,
  MaxSqaureBanner = 6,
  MaxInterstitial = 7,
  MaxRewardedVideo = 8
};
using AdsLoadingOrderEntry = AdsLoadingOrder;
enum class BannerSize { Adaptive = 0, Simple_320x50 = 1 };

class AdsManager : public engine::Component {
 public:
  struct SplashShownTag;
  struct AdShowingTag;
  static inline engine::PerRuntime<bool, SplashShownTag> IsSplashAdShown{false};
  static inline engine::PerRuntime<bool, AdShowingTag> IsAdShowing{false};

  engine::Ref<MaxManager> maxAds;
  engine::Ref<AdMobManager> AdmobManager;
  std::vector<AdsLoadingOrderEntry> AdsLoadingOrder;
  int AdRequestTimeOutValue = 5;
  BannerSize SimpleBannerSize = BannerSize::Adaptive;
  bool UseSimpleBannerFixedPosition = false;
  std::pair<float, float> SimpleBannerPosition{0, 0};
  bool UseSqaureBannerFixPosition = false;
  std::pair<float, float> SqaureBannerPosition{0, 0};
  bool DeviceAbove2GB = true;
  std::string InterstitialPlacement;
  double AdTimeExtra = 0;
  bool CanShowAdNow = false;
  std::string RewardedVideoPlacement;
  std::vector<std::function<void()>> RewardedVideoCallBack;
  std::string RewardedIntersititialPlacement;
  std::vector<std::function<void()>> RewardedIntersititialCallBack;

  // The device's system memory, in MB (a setting of the services).
  static int SystemMemoryMb();
  static bool IsDeviceValid() { return SystemMemoryMb() > 1024; }
  bool IsDeviceAbove2GB() const { return DeviceAbove2GB && SystemMemoryMb() > 2048; }
  double AdTimeExtraForDebug() const { return AdTimeExtra; }
  static bool IsReviewboolEnabled();
  static AdsManager* Current();  // the device services' ads manager, or null
  static PluginsInitializerScript* Plugins();  // the start-up flags, or null

  void Update() override;

  void ResetTimerOnStartAdTime();
  void ResetAdTimer();
  engine::Task StartLoadingAds();
  engine::Task LoadAds();
  engine::Task StartRequestingAds();

  void ShowSplashAd(int sessionnumber, bool serverValue);
  void SplashAdIsShown() { IsSplashAdShown = true; }
  bool IsSplashInterstitialLoaded();
  void ShowAppOpen();
  bool IsAppOpenLoaded();

  void ShowBanners(BannerType bannerType, BannerPosition adPosition, bool BannerOnBottomAndSqaureBannerOnTop);
  void ShowBanner(bool status, BannerPosition adPosition);
  void ShowSqaureBanner(bool status, BannerPosition adPosition);
  void HideBanner();
  void HideSqaureBanner();

  void ShowIntersitial(const std::string& placement, InterstitialType type, bool _withtimer, bool _resettimer);
  bool IsInterstitialLoaded();
  void ShowRewardedVideo(const std::string& Placement, std::function<void()> RewardCallBack);
  bool IsVideoLoaded();
  void ShowRewardedInterstitial(const std::string& Placement, std::function<void()> RewardCallBack);
  bool IsRewardedInterstitialLoaded();

  void StartRequestTimeOut(const std::string& timerName, int _time, std::function<void()> FinishedCallBack);
  // The chosen source's position of an anchored banner position (the second argument has no effect).
  static int ConvertBannerPosition(BannerPosition bannerPosition, bool IsSqaureBanner, bool IsMediationBanners);

 private:
  // One entry of the wait-until pass: the unit's load, its callback flag, whether it is loaded.
  struct LoadingEntry {
    const char* timeOutName;
    const char* label;
    std::function<void()> load;
    std::function<bool()> answered;
    std::function<bool()> loaded;
  };
  bool Entry(AdsLoadingOrderEntry which, LoadingEntry& out);
  void LoadInFixedOrder(int i);
  bool BeginLoadingEntry(size_t i);
  void EndLoadingEntry();
  LoadingEntry entry_;  // the wait-until pass's current entry
  std::shared_ptr<bool> entryTimedOut_ = std::make_shared<bool>(false);
};

}  // namespace TarnwickMediation
