/*
 * Turns consent answers, level wins and ad impressions into calls on the provider's analytics
 * service. Only the level event checks the start-up flag; the other two go straight to the
 * service, so their timing rests with the caller.
 */
#include "mediation/firebase_analytics_events_script.h"

#include "engine/component_registry.h"
#include "mediation/analytics_services.h"
#include "mediation/plugins_initializer_script.h"

namespace TarnwickMediation {

void FirebaseAnalyticsEventsScript::SendFirebaseConsentDetail(char ad_Personalization) {
  // One character decides all four consent entries: '1' grants them, and anything else, '0'
  // included, denies them.
  std::string status = ad_Personalization == '1' ? "granted" : "denied";
  AnalyticsServices::ProviderAnalytics().SetConsent(
      {{"analytics_storage", status}, {"ad_storage", status}, {"ad_user_data", status}, {"ad_personalization", status}});
}

void FirebaseAnalyticsEventsScript::FirebaseLevelCompleteEvent(MissionOverValue value, int currentLevel) {
  PluginsInitializerScript* startUp = AnalyticsServices::StartUp();
  if (value != MissionOverValue::Win || !startUp || !startUp->FirebaseInitialized) return;
  // Winning level 7 sends Complete = 7; the number is widened to int64_t for the parameter value.
  AnalyticsServices::ProviderAnalytics().LogEvent("Level_Finished", {{"Complete", int64_t{currentLevel}}});
}

// Platform and currency are fixed text, while the rest is taken from adInfo. Revenue is sent
// unconverted, so it must already be in US dollars.
void FirebaseAnalyticsEventsScript::FirebaseMonotizationEventForMAx(const services::AdInfo& adInfo) {
  AnalyticsServices::ProviderAnalytics().LogEvent("ad_impression", {{"ad_platform", std::string("AppLovin")},
                                                                    {"ad_source", adInfo.NetworkName},
                                                                    {"ad_unit_name", adInfo.AdUnitIdentifier},
                                                                    {"ad_format", adInfo.AdFormat},
                                                                    {"value", adInfo.Revenue},
                                                                    {"currency", std::string("USD")}});
}

static engine::Registration<FirebaseAnalyticsEventsScript> firebaseAnalyticsEventsScriptReg("FirebaseAnalyticsEventsScript");

}  // namespace TarnwickMediation
