#pragma once
// AppmetricaAnalytics: the calls of the app-metrics service: custom events,
// whose parameters are the parts nested one object per part, and the ad
// revenue of both ad sources. Main thread only (one shared text builder).
#include <string>
#include <vector>

#include "mediation/analytics_manager.h"
#include "services/ad_sdk_stand_in.h"

namespace TarnwickMediation {

struct AppmetricaAnalytics {
  enum class AdFormat { Banner = 0, MREC = 1, Interstitial = 2, Rewarded = 3, AppOpen = 4, NativeAd = 5, RewardedInterstitial = 6 };

  // The service's ad type for a format: "banner", "mrec", "interstitial", "rewarded", "native" or "other".
  static const char* GetAdType(AdFormat format);
  // Only interstitial and rewarded revenue names its placement.
  static bool isValidPlacementName(AdFormat format);
  // {"a":{"b":"c"}} for the parts a, b, c.
  static std::string GetJsonFromParams(const std::vector<std::string>& data);

  static void ReportCustomEvent(AnalyticsType type, const std::vector<std::string>& data);
  // Nothing when the paid value is missing.
  static void ReportRevenue_Admob(const services::PaidValue* admobAd, AdFormat format, const std::string& adUnit,
                                  const std::string& PlacementName);
  static void ReportRevenue_Applovin(const services::AdInfo& maxAd, AdFormat format, const std::string& PlacementName);
};

}  // namespace TarnwickMediation
