#pragma once
// CustomAdsScript: the one door through which the game reaches the ad and
// analytics layer. It forwards every ad call to the ads manager (reached
// through SDKManager), forwards level events to analytics, opens the outside
// links, and holds the ad settings that the remote settings can change at
// run time, plus the stored launch counter. Without an ads manager nothing
// is loaded: the readiness calls answer false and a rewarded video never
// reaches its reward. Main thread only.
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/per_runtime.h"
#include "engine/ref.h"
#include "mediation/ads_types.h"
#include "services/remote_config.h"

namespace TarnwickMediation {

class CustomAdsScript : public engine::Component {
 public:
  static inline engine::RuntimeInstance<CustomAdsScript> Instance;

  bool REVIEW_BOOL = false;
  bool SHOW_VERBOSE = false;
  double START_AD_TIME = -1;
  double AD_TIME = 20;
  bool DIRECT_IN_GAME = false;
  int64_t ADS_LOADING_STRATEGY = 0;
  bool AdmobInterOnStart = false;
  double RewardedInterTimer = -1;
  bool ShowLoading = false;
  bool ShowNoThanksBtn = true;

  // Stored launch counter ("SeasionNumber") and the remote switch of the
  // offline alert ("InternetDialogueValue": true exactly when it holds 1).
  static int SeassionNumber();
  static void SetSeassionNumber(int value);
  static bool ShowInternetDialogue();
  static void SetShowInternetDialogue(bool value);

  void Awake() override;

  void StartMediationPlugin();
  // Forgets the stored consent answer and that it was passed on: the next
  // start-up asks again. Before the services start.
  static void ResetConsent();
  // One predicate, made on the first call: every service is up and the
  // splash-ad phase is over.
  const std::function<bool()>& IsPluginInitialized();
  services::ConfigValue Get(const std::string& Key) const;
  // The eleven remote keys in their order, each with its field's current value.
  std::vector<std::pair<std::string, services::ConfigValue>> AddRemoteConfigDefaultValues() const;
  void GetServerValues();

  void GameStartEvent();
  void SendLevel_Start(int levelno, const std::string& LevelType);
  void SendLevel_EndWin(const std::string& LevelType);
  void SendLevel_EndLose(const std::string& LevelType);
  void TrackAdjustEvents(const std::string& EventName);
  void TrackAdjustLevelEvent(int levelnumber);
  // The attribution milestone of a level ("level_10"), if it is one.
  static std::optional<std::string> AdjustMilestone(int levelnumber);

  void OpenLink_RateUs();
  void OpenLink_MoreGames();
  void OpenLink_PrivacyPolicy();

  void ShowBanner(BannerType bannerType, BannerPosition adPosition, bool BannerOnBottomAndSqaureBannerOnTop);
  void ShowIntersitial(const std::string& placement, InterstitialType type, bool WithTimer, bool ResetTimer);
  bool IsInterstitialLoaded();
  void ShowRewardedVideo(const std::string& EventTextToSend, std::function<void()> RewardCallBack);
  bool IsRewardedVideoLoaded();

 private:
  std::function<bool()> isPluginInitialized_;
};

}  // namespace TarnwickMediation
