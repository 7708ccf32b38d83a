/*
 * Passes the game's ad, analytics and link calls to their managers, looking each manager up at the
 * moment of the call and skipping the call when it is absent. Awake publishes the object through
 * Instance, which other code uses to reach it. Remote settings go round in a loop:
 * AddRemoteConfigDefaultValues lists the current values under their keys, and GetServerValues
 * reads the same keys through Get and writes the results back. The launch counter and the offline
 * alert switch live in PlayerPrefs instead of fields, so their accessors are static and need no
 * instance.
 */
#include "mediation/custom_ads_script.h"

#include <array>

#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/prefs.h"
#include "engine/runtime.h"
#include "mediation/adjust_event_script.h"
#include "mediation/ads_manager.h"
#include "mediation/analytics_manager.h"
#include "mediation/game_analytics_event_script.h"
#include "mediation/game_links.h"
#include "mediation/gdpr_consent_handler.h"
#include "mediation/plugins_initializer_script.h"
#include "mediation/print.h"
#include "mediation/remote_values_script.h"
#include "mediation/sdk_manager.h"
#include "mediation/thread_dispatcher.h"
#include "services/service_hub.h"

namespace TarnwickMediation {

namespace {
// The spelling is part of the stored key: changing it would make an existing counter read as 0
// again.
constexpr const char* kSessionKey = "SeasionNumber";
constexpr const char* kInternetDialogueKey = "InternetDialogueValue";

// Each overload marks its value as a default, not a fetched one. The argument must be exactly
// bool, double or int64_t, since a plain int would fit all three equally well and not compile.
services::ConfigValue Boxed(bool v) { return {v, services::ConfigValue::Source::Default}; }
services::ConfigValue Boxed(double v) { return {v, services::ConfigValue::Source::Default}; }
services::ConfigValue Boxed(int64_t v) { return {v, services::ConfigValue::Source::Default}; }

}  // namespace

// A counter that was never stored reads as 0, so the first launch is counted as 1.
int CustomAdsScript::SeassionNumber() { return engine::PlayerPrefs::GetInt(kSessionKey, 0); }
void CustomAdsScript::SetSeassionNumber(int value) { engine::PlayerPrefs::SetInt(kSessionKey, value); }
bool CustomAdsScript::ShowInternetDialogue() { return engine::PlayerPrefs::GetInt(kInternetDialogueKey, 0) == 1; }
void CustomAdsScript::SetShowInternetDialogue(bool value) { engine::PlayerPrefs::SetInt(kInternetDialogueKey, value ? 1 : 0); }

void CustomAdsScript::Awake() {
  // The newest object to wake takes over Instance, even if another one held it before.
  Instance = ref<CustomAdsScript>();
  // Keeps the object alive across scene changes, so that Instance stays usable in later scenes.
  runtime().DontDestroyOnLoad(gameObject());
  ThreadDispatcher::Initialize();
}

void CustomAdsScript::StartMediationPlugin() {
  // Each call adds one, from 4 to 5 for example, so call this once per launch. The count rises
  // before the SDK manager is asked to start, and also when there is none.
  SetSeassionNumber(SeassionNumber() + 1);
  if (auto sdk = SDKManager::Instance) sdk->StartMediationPlugin();
}

void CustomAdsScript::ResetConsent() {
  // Being static, this has no component runtime to use and takes the current one.
  services::ServiceHub::Of(engine::Runtime::Current()).consent().Reset();
  GDPRConsentHandler::SetConsentWasGatheredAndSent(false);
}

const std::function<bool()>& CustomAdsScript::IsPluginInitialized() {
  // The predicate is stored in a member and returned by reference, so the reference lasts only as
  // long as this component. The lambda captures nothing, so a copy of it may outlive the
  // component.
  if (!isPluginInitialized_) {
    // Without an ads manager there is no splash ad to wait for.
    isPluginInitialized_ = [] {
      // The managers are looked up at every evaluation, so the answer is false before they exist
      // and can turn true later without making a new predicate.
      auto sdk = SDKManager::Instance;
      return sdk && sdk->pluginsInitializerScript && sdk->pluginsInitializerScript->AllSDKInitialized &&
             (!sdk->adsManager || AdsManager::IsSplashAdShown);
    };
  }
  return isPluginInitialized_;
}

services::ConfigValue CustomAdsScript::Get(const std::string& Key) const {
  auto sdk = SDKManager::Instance;
  // Without a settings manager the caller gets a default-made value, not an error.
  if (!sdk || !sdk->remotevaluesManager) return {};
  return sdk->remotevaluesManager->GetKey(Key);
}

// The keys here and those read in GetServerValues are tied only by their text, so a new setting
// needs the same key in both places.
std::vector<std::pair<std::string, services::ConfigValue>> CustomAdsScript::AddRemoteConfigDefaultValues() const {
  return {{"Reviewbool", Boxed(REVIEW_BOOL)},
          {"ShowVerbose", Boxed(SHOW_VERBOSE)},
          {"StartAdTime", Boxed(START_AD_TIME)},
          {"AdTime", Boxed(AD_TIME)},
          {"DirectInGame", Boxed(DIRECT_IN_GAME)},
          {"AdsLoadingStrategy", Boxed(ADS_LOADING_STRATEGY)},
          {"AdmobInterOnStart", Boxed(AdmobInterOnStart)},
          {"RewardedInterTimer", Boxed(RewardedInterTimer)},
          {"ShowInternetDialogue", Boxed(ShowInternetDialogue())},
          {"ShowLoading", Boxed(ShowLoading)},
          {"ShowNoThanksBtn", Boxed(ShowNoThanksBtn)}};
}

// Call this once the remote values can be read: every setting is overwritten with what Get
// returns, and the earlier value is not kept as a fallback.
void CustomAdsScript::GetServerValues() {
  REVIEW_BOOL = Get("Reviewbool").BooleanValue();
  SHOW_VERBOSE = Get("ShowVerbose").BooleanValue();
  START_AD_TIME = Get("StartAdTime").DoubleValue();
  AD_TIME = Get("AdTime").DoubleValue();
  DIRECT_IN_GAME = Get("DirectInGame").BooleanValue();
  ADS_LOADING_STRATEGY = Get("AdsLoadingStrategy").LongValue();
  AdmobInterOnStart = Get("AdmobInterOnStart").BooleanValue();
  RewardedInterTimer = Get("RewardedInterTimer").DoubleValue();
  // This one goes to PlayerPrefs, not to a field, so it carries over to later launches.
  SetShowInternetDialogue(Get("ShowInternetDialogue").BooleanValue());
  ShowLoading = Get("ShowLoading").BooleanValue();
  ShowNoThanksBtn = Get("ShowNoThanksBtn").BooleanValue();
  std::vector<std::string> entry{Print::firebase};
  // The defaults list is built after the assignments, so it yields the new values for the log: one
  // tag, then eleven keys each followed by its value, 23 strings in all.
  for (auto& [key, value] : AddRemoteConfigDefaultValues()) {
    entry.push_back(key);
    entry.push_back(value.StringValue());
  }
  Print::Message(entry);
}

// Without an analytics manager, level, game-start and attribution events are dropped.
void CustomAdsScript::GameStartEvent() {
  if (auto a = AnalyticsManager::Instance; a && a->gameAnalyticsEventScript) a->gameAnalyticsEventScript->GameStartEvent();
}
void CustomAdsScript::SendLevel_Start(int levelno, const std::string& LevelType) {
  if (auto a = AnalyticsManager::Instance) a->SendLevelStart(levelno, LevelType);
}
void CustomAdsScript::SendLevel_EndWin(const std::string& LevelType) {
  // An end event carries only the outcome and the level type; unlike the start event it passes no
  // level number.
  if (auto a = AnalyticsManager::Instance) a->SendLevelEnd(MissionOverValue::Win, LevelType);
}
void CustomAdsScript::SendLevel_EndLose(const std::string& LevelType) {
  if (auto a = AnalyticsManager::Instance) a->SendLevelEnd(MissionOverValue::lose, LevelType);
}
void CustomAdsScript::TrackAdjustEvents(const std::string& EventName) {
  if (auto a = AnalyticsManager::Instance; a && a->adjustEventScript) a->adjustEventScript->TrackAdjustEvents(EventName);
}

// Matches exact levels only: 10 gives "level_10", while 6 and 60 give no name.
std::optional<std::string> CustomAdsScript::AdjustMilestone(int levelnumber) {
  constexpr std::array kMilestones{1, 2, 3, 4, 5, 10, 20, 30, 40, 50};
  for (int m : kMilestones) {
    if (m == levelnumber) return "level_" + std::to_string(m);
  }
  return std::nullopt;
}

// A level that is no milestone sends nothing, so this can be called for every level.
void CustomAdsScript::TrackAdjustLevelEvent(int levelnumber) {
  if (auto name = AdjustMilestone(levelnumber)) TrackAdjustEvents(*name);
}

void CustomAdsScript::OpenLink_RateUs() {
  if (auto links = GameLinks::Instance) links->OpenLink_RateUs();
}
void CustomAdsScript::OpenLink_MoreGames() {
  if (auto links = GameLinks::Instance) links->OpenLink_MoreGames();
}
void CustomAdsScript::OpenLink_PrivacyPolicy() {
  if (auto links = GameLinks::Instance) links->OpenLink_PrivacyPolicy();
}

// Every ad call goes to the ads manager; without one nothing is loaded.
void CustomAdsScript::ShowBanner(BannerType bannerType, BannerPosition adPosition, bool BannerOnBottomAndSqaureBannerOnTop) {
  if (auto* m = AdsManager::Current()) m->ShowBanners(bannerType, adPosition, BannerOnBottomAndSqaureBannerOnTop);
}
void CustomAdsScript::ShowIntersitial(const std::string& placement, InterstitialType type, bool WithTimer, bool ResetTimer) {
  if (auto* m = AdsManager::Current()) m->ShowIntersitial(placement, type, WithTimer, ResetTimer);
}
bool CustomAdsScript::IsInterstitialLoaded() {
  auto* m = AdsManager::Current();
  return m && m->IsInterstitialLoaded();
}
void CustomAdsScript::ShowRewardedVideo(const std::string& EventTextToSend, std::function<void()> RewardCallBack) {
  // The reward callback is handed over to the ads manager; nothing here runs it.
  if (auto* m = AdsManager::Current()) m->ShowRewardedVideo(EventTextToSend, std::move(RewardCallBack));
}
bool CustomAdsScript::IsRewardedVideoLoaded() {
  auto* m = AdsManager::Current();
  return m && m->IsVideoLoaded();
}

// ShowInternetDialogue has no entry because its value is stored in PlayerPrefs and is not a member
// field.
static engine::Registration<CustomAdsScript> customAdsScriptReg("CustomAdsScript", [](auto& f) {
  f.Field("REVIEW_BOOL", &CustomAdsScript::REVIEW_BOOL);
  f.Field("SHOW_VERBOSE", &CustomAdsScript::SHOW_VERBOSE);
  f.Field("START_AD_TIME", &CustomAdsScript::START_AD_TIME);
  f.Field("AD_TIME", &CustomAdsScript::AD_TIME);
  f.Field("DIRECT_IN_GAME", &CustomAdsScript::DIRECT_IN_GAME);
  f.Field("ADS_LOADING_STRATEGY", &CustomAdsScript::ADS_LOADING_STRATEGY);
  f.Field("AdmobInterOnStart", &CustomAdsScript::AdmobInterOnStart);
  f.Field("RewardedInterTimer", &CustomAdsScript::RewardedInterTimer);
  f.Field("ShowLoading", &CustomAdsScript::ShowLoading);
  f.Field("ShowNoThanksBtn", &CustomAdsScript::ShowNoThanksBtn);
});

}  // namespace TarnwickMediation
