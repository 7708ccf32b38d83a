/*
 * Supplies what the ad units share: the choice of SDK by source, timed retries and event building.
 * Both report methods fill a fresh AdEvent with the unit's identity and hand it to PublishAdEvent.
 */
#include "mediation/ad_unit.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime.h"
#include "mediation/ads_manager.h"
#include "services/service_hub.h"

namespace TarnwickMediation {

// The exponent stops at 6: attempt 3 waits 8 s, attempts 6 and 7 both 64 s.
double AdUnit::RetryDelay(int attempt) { return std::pow(2.0, std::min(6, attempt)); }

services::AdSdkStandIn& AdUnit::Sdk() {
  auto& hub = services::ServiceHub::Of(runtime());
  return source_ == AdsType::Admob ? hub.adNetwork() : hub.adMediation();
}

double AdUnit::RetryLater(int& attempt) {
  // Counting comes first, so a counter at 0 gives a delay of 2 s, not 1. The counter belongs to
  // the caller, who must zero it for the delays to start over.
  ++attempt;
  double delay = RetryDelay(attempt);
  Invoke("Load", static_cast<float>(delay), [this] { Load(); });
  return delay;
}

void AdUnit::DisableAdsShowingBool() { AdsManager::IsAdShowing = false; }

void AdUnit::DisableAdsShowingLater() { Invoke("DisableAdsShowingBool", 1, [this] { DisableAdsShowingBool(); }); }

void AdUnit::Report(const char* ev, int code, double retryIn, const std::string& placement) {
  AdEvent e;
  e.ev = ev;
  e.unit = unitName_;
  e.source = source_;
  e.format = format_;
  e.adUnitId = ADID;
  e.code = code;
  e.retryIn = retryIn;
  e.placement = placement;
  PublishAdEvent(runtime(), e);
}

void AdUnit::ReportRevenue(const services::PaidValue& paid, const std::string& placement) {
  AdEvent e;
  e.ev = "ad_revenue";
  e.unit = unitName_;
  e.source = source_;
  e.format = format_;
  e.adUnitId = ADID;
  e.valueMicros = paid.valueMicros;
  e.currency = paid.currencyCode;
  e.precision = paid.precision;
  e.network = paid.networkName;
  e.placement = placement;
  PublishAdEvent(runtime(), e);
}

}  // namespace TarnwickMediation
