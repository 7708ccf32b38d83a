#pragma once
// AppmetricaEventScript: the app-metrics service's back-end, a component
// that forwards to AppmetricaAnalytics. Main thread only.
#include <string>
#include <vector>

#include "engine/component.h"
#include "mediation/appmetrica_analytics.h"

namespace TarnwickMediation {

class AppmetricaEventScript : public engine::Component {
 public:
  void DesignEvent(AnalyticsType type, const std::vector<std::string>& data);
  void AdmobAdEvent(const services::PaidValue& admobAd, AppmetricaAnalytics::AdFormat format, const std::string& adUnit,
                    const std::string& PlacementName);
  void MaxAdEvent(const services::AdInfo& maxAd, AppmetricaAnalytics::AdFormat format, const std::string& PlacementName);
};

}  // namespace TarnwickMediation
