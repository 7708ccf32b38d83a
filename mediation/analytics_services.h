#pragma once
// The analytics services as the back-ends reach them. A service is started
// the first time it is asked for once the start-up sequence has brought it up
// (its readiness flag on PluginsInitializerScript): the attribution service
// with AdjustInitialization, the provider's analytics with
// FirebaseInitialized, game analytics with GameAnalyticsInitialization and
// app metrics once the whole sequence has run (AllSDKInitialized). Until
// then a service records nothing. Main thread only.
#include "services/analytics_stand_ins.h"

namespace TarnwickMediation {

class PluginsInitializerScript;

struct AnalyticsServices {
  static services::AttributionStandIn& Attribution();
  static services::ProviderAnalyticsStandIn& ProviderAnalytics();
  static services::AppMetricsStandIn& AppMetrics();
  static services::GameAnalyticsStandIn& GameAnalytics();
  // The start-up flags, or null without the start-up component.
  static PluginsInitializerScript* StartUp();
};

}  // namespace TarnwickMediation
