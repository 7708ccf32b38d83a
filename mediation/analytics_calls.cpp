#include "mediation/analytics_calls.h"

#include "engine/runtime.h"
#include "mediation/analytics_manager.h"
#include "mediation/error_event.h"
#include "mediation/game_analytics_event_script.h"

namespace TarnwickMediation::AnalyticsCalls {

// Without an analytics manager the consent values and the hand-over have
// nobody to go to. Errors go out on the error channel, where the manager
// hears them (and the log has them when nobody does).
void SetConsentParameters(int gdpr_region, char personalized_ads) {
  if (auto a = AnalyticsManager::Instance) a->SetConsentParameters(gdpr_region, personalized_ads);
}
void ConsentCallBack() {
  if (auto a = AnalyticsManager::Instance) a->ConsentCallBack();
}
void SendErrorsEvent(const std::string& error) { SendErrorEvent(engine::Runtime::Current(), error); }
void PrintGAConfigValues() {
  if (auto a = AnalyticsManager::Instance; a && a->gameAnalyticsEventScript) a->gameAnalyticsEventScript->PrintGAConfigValues();
}

}  // namespace TarnwickMediation::AnalyticsCalls
