/*
 * Hands out the current runtime's analytics services and starts each one on the first request made
 * after its start-up flag is set. Every accessor pairs a service from the hub with one
 * PluginsInitializerScript flag and leaves the decision to StartedOnce. No readiness is stored
 * here, so the flag is read anew until the service runs.
 */
#include "mediation/analytics_services.h"

#include "engine/runtime.h"
#include "mediation/plugins_initializer_script.h"
#include "mediation/sdk_manager.h"
#include "services/service_hub.h"

namespace TarnwickMediation {

namespace {

services::ServiceHub& Hub() { return services::ServiceHub::Of(engine::Runtime::Current()); }

template <class StandIn>
StandIn& StartedOnce(StandIn& service, bool PluginsInitializerScript::*flag) {
  PluginsInitializerScript* startUp = AnalyticsServices::StartUp();
  // Start is called only while the service is not running. A service that is not ready is still
  // returned, so callers always get a usable reference.
  if (!service.started() && startUp && startUp->*flag) service.Start();
  return service;
}

}  // namespace

PluginsInitializerScript* AnalyticsServices::StartUp() {
  auto sdk = SDKManager::Instance;
  // Null when there is no SDKManager; StartedOnce then starts nothing.
  return sdk ? sdk->pluginsInitializerScript.get() : nullptr;
}

services::AttributionStandIn& AnalyticsServices::Attribution() {
  return StartedOnce(Hub().attribution(), &PluginsInitializerScript::AdjustInitialization);
}
services::ProviderAnalyticsStandIn& AnalyticsServices::ProviderAnalytics() {
  return StartedOnce(Hub().providerAnalytics(), &PluginsInitializerScript::FirebaseInitialized);
}
services::AppMetricsStandIn& AnalyticsServices::AppMetrics() {
  return StartedOnce(Hub().appMetrics(), &PluginsInitializerScript::AllSDKInitialized);
}
services::GameAnalyticsStandIn& AnalyticsServices::GameAnalytics() {
  return StartedOnce(Hub().gameAnalytics(), &PluginsInitializerScript::GameAnalyticsInitialization);
}

}  // namespace TarnwickMediation
