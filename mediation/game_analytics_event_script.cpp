#include "mediation/game_analytics_event_script.h"

#include "engine/component_registry.h"

namespace TarnwickMediation {

void GameAnalyticsEventScript::GameStartEvent() {}
void GameAnalyticsEventScript::MissionStart_Game_Analytic_calls(int, const std::string&) {}
void GameAnalyticsEventScript::MissionWin_Game_Analytic_calls(int, const std::string&) {}
void GameAnalyticsEventScript::MissionLose_Game_Analytic_calls(int, const std::string&) {}
void GameAnalyticsEventScript::GAInterstitialEvent(AdsType, const std::string&) {}
void GameAnalyticsEventScript::GARewardedVideoEvent(const std::string&, const std::string&) {}
void GameAnalyticsEventScript::GAErrorEvent(const std::string&) {}
void GameAnalyticsEventScript::PrintGAConfigValues() {}

static engine::Registration<GameAnalyticsEventScript> reg("GameAnalyticsEventScript");

}  // namespace TarnwickMediation
