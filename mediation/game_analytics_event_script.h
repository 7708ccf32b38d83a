#pragma once
// GameAnalyticsEventScript: the game-analytics service's back-end: the game
// start, level progression, full-screen ad and error events. Every call but
// PrintGAConfigValues is dropped until the start-up sequence has brought the
// service up. Main thread only.
#include <string>

#include "engine/component.h"
#include "mediation/ads_types.h"

namespace TarnwickMediation {

class GameAnalyticsEventScript : public engine::Component {
 public:
  void GameStartEvent();
  void MissionStart_Game_Analytic_calls(int MissionNumber, const std::string& mode);
  void MissionWin_Game_Analytic_calls(int MissionNumber, const std::string& mode);
  void MissionLose_Game_Analytic_calls(int MissionNumber, const std::string& mode);
  void GAInterstitialEvent(AdsType adsType, const std::string& _placement);
  void GARewardedVideoEvent(const std::string& adsounrce, const std::string& type);
  void GAErrorEvent(const std::string& error);
  // Writes the service's configured platform, organisation, studio, game and build to the log.
  void PrintGAConfigValues();
};

}  // namespace TarnwickMediation
