/*
 * Builds game-analytics events and hands them to the service that Service() returns. The event
 * methods ask for it on each call, so an event sent before start-up is dropped and not queued for
 * later. The three mission methods share Progression and differ only in status and name prefix.
 * PrintGAConfigValues takes a separate path and reads the configured settings directly.
 */
#include "mediation/game_analytics_event_script.h"

#include "engine/component_registry.h"
#include "engine/runtime.h"
#include "mediation/analytics_services.h"
#include "mediation/plugins_initializer_script.h"
#include "mediation/print.h"
#include "services/service_hub.h"

namespace TarnwickMediation {

namespace {

// The service, or null while start-up has not brought it up (calls are then dropped).
services::GameAnalyticsStandIn* Service() {
  PluginsInitializerScript* startUp = AnalyticsServices::StartUp();
  if (!startUp || !startUp->GameAnalyticsInitialization) return nullptr;
  return &AnalyticsServices::GameAnalytics();
}

void Progression(const char* status, const char* beginning, int number, const std::string& mode) {
  // The event name joins prefix, number and mode: a start of level 3 in mode "Easy" gives
  // "Start_Level_3_Easy". An empty mode leaves the last underscore in place.
  if (auto* ga = Service()) ga->AddProgressionEvent(status, beginning + std::to_string(number) + "_" + mode);
}

}  // namespace

void GameAnalyticsEventScript::GameStartEvent() {
  if (auto* ga = Service()) ga->AddDesignEvent("Game_Started");
}

void GameAnalyticsEventScript::MissionStart_Game_Analytic_calls(int MissionNumber, const std::string& mode) {
  Progression("Start", "Start_Level_", MissionNumber, mode);
}
void GameAnalyticsEventScript::MissionWin_Game_Analytic_calls(int MissionNumber, const std::string& mode) {
  Progression("Complete", "Win_Level_", MissionNumber, mode);
}
void GameAnalyticsEventScript::MissionLose_Game_Analytic_calls(int MissionNumber, const std::string& mode) {
  Progression("Fail", "Lose_Level_", MissionNumber, mode);
}

void GameAnalyticsEventScript::GAInterstitialEvent(AdsType adsType, const std::string& _placement) {
  // Any source other than Mediation is reported as "admob".
  if (auto* ga = Service()) ga->AddAdEvent("Show", "Interstitial", adsType == AdsType::Mediation ? "max" : "admob", _placement);
}

void GameAnalyticsEventScript::GARewardedVideoEvent(const std::string& adsounrce, const std::string& type) {
  // Here the source name is sent as the caller gives it, with no mapping from AdsType as for
  // interstitials.
  if (auto* ga = Service()) ga->AddAdEvent("RewardReceived", "RewardedVideo", adsounrce, type);
}

void GameAnalyticsEventScript::GAErrorEvent(const std::string& error) {
  // The prefix is joined without a separator, so "Timeout" is sent as
  // "all_try_catch_errosTimeout".
  if (auto* ga = Service()) ga->AddErrorEvent("Critical", "all_try_catch_erros" + error);
}

void GameAnalyticsEventScript::PrintGAConfigValues() {
  // Read from the settings and not through Service(), so the values can be logged before the
  // service is up.
  const services::GameAnalyticsSettings& s = services::ServiceHub::Of(runtime()).settings().gameAnalytics;
  // Only the first entry of each list is shown. The empty check is needed because front() on an
  // empty vector is undefined.
  auto first = [](const std::vector<std::string>& list) { return list.empty() ? std::string() : list.front(); };
  auto line = [&](const char* label, const std::vector<std::string>& list, const char* unset) {
    std::string v = first(list);
    // An empty list and an empty first entry look the same: both give "GA Studio: Is Not Set", or
    // "GA Version: -" for the build.
    Print::Message({Print::sdk, v.empty() ? std::string(label) + unset : std::string(label) + v});
  };
  std::string platform = first(s.platforms);
  // The comparison is exact, so any platform but "Android" gets the same message as a missing one.
  Print::Message({Print::sdk, platform == "Android" ? "GA Platform: " + platform
                                                    : std::string("GA Platform: Is either not set or have incorrect platform")});
  line("GA Organization: ", s.organizations, "Is Not Set");
  line("GA Studio: ", s.studios, "Is Not Set");
  line("GA GameName: ", s.games, "Is Not Set");
  line("GA Version: ", s.builds, "-");
}

static engine::Registration<GameAnalyticsEventScript> gameAnalyticsEventScriptReg("GameAnalyticsEventScript");

}  // namespace TarnwickMediation
