#include "mediation/appmetrica_analytics.h"

#include "mediation/print.h"

namespace TarnwickMediation {

const char* AppmetricaAnalytics::GetAdType(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "banner";
    case AdFormat::MREC: return "mrec";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::NativeAd: return "native";
    default: return "other";  // app-open revenue is reported as other
  }
}

bool AppmetricaAnalytics::isValidPlacementName(AdFormat format) {
  return format == AdFormat::Interstitial || format == AdFormat::Rewarded;
}

std::string AppmetricaAnalytics::GetJsonFromParams(const std::vector<std::string>& data) {
  std::string json;
  for (size_t i = 0; i + 1 < data.size(); ++i) json += "{\"" + data[i] + "\":";
  if (!data.empty()) json += "\"" + data.back() + "\"";
  for (size_t i = 1; i < data.size(); ++i) json += "}";
  return json;
}

void AppmetricaAnalytics::ReportCustomEvent(AnalyticsType, const std::vector<std::string>& data) {
  std::string json = GetJsonFromParams(data);
  Print::Message({Print::analytics, "AppMetrica Call", json});
}

void AppmetricaAnalytics::ReportRevenue_Admob(const services::PaidValue*, AdFormat, const std::string&, const std::string&) {}
void AppmetricaAnalytics::ReportRevenue_Applovin(const services::AdInfo&, AdFormat, const std::string&) {}

}  // namespace TarnwickMediation
