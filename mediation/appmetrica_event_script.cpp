/*
 * Lets AnalyticsManager reach the app-metrics calls through a component reference, forwarding each
 * call unchanged to the static functions of AppmetricaAnalytics and keeping no state of its own.
 */
#include "mediation/appmetrica_event_script.h"

#include "engine/component_registry.h"

namespace TarnwickMediation {

void AppmetricaEventScript::DesignEvent(AnalyticsType type, const std::vector<std::string>& data) {
  AppmetricaAnalytics::ReportCustomEvent(type, data);
}

void AppmetricaEventScript::AdmobAdEvent(const services::PaidValue& admobAd, AppmetricaAnalytics::AdFormat format,
                                         const std::string& adUnit, const std::string& PlacementName) {
  // The address of a reference is passed, so the missing-value check in ReportRevenue_Admob does
  // not stop calls made from here.
  AppmetricaAnalytics::ReportRevenue_Admob(&admobAd, format, adUnit, PlacementName);
}

void AppmetricaEventScript::MaxAdEvent(const services::AdInfo& maxAd, AppmetricaAnalytics::AdFormat format,
                                       const std::string& PlacementName) {
  AppmetricaAnalytics::ReportRevenue_Applovin(maxAd, format, PlacementName);
}

// No field list is needed, since the component has no data members.
static engine::Registration<AppmetricaEventScript> appmetricaEventScriptReg("AppmetricaEventScript");

}  // namespace TarnwickMediation
