/*
 * Turns custom events and ad revenue into calls on the app-metrics service. Custom events have
 * their parts nested into one JSON text first; revenue from either source becomes one record with
 * a type name and a filtered placement. The service is fetched through AnalyticsServices on each
 * call, which also starts it once it is ready.
 */
#include "mediation/appmetrica_analytics.h"

#include <cctype>

#include "engine/trace.h"
#include "mediation/analytics_services.h"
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

namespace {

// The buffer is reused to save allocations, and its content lasts only until the next
// GetJsonFromParams on this thread.
std::string& Builder() {
  static thread_local std::string stringBuilder;  // one per main thread: runtimes may run side by side
  return stringBuilder;
}

std::string PlacementFor(AppmetricaAnalytics::AdFormat format, const std::string& PlacementName) {
  if (PlacementName.empty() || !AppmetricaAnalytics::isValidPlacementName(format)) return {};
  std::string lower = PlacementName;
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which bytes above 127 can have as plain char.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace

std::string AppmetricaAnalytics::GetJsonFromParams(const std::vector<std::string>& data) {
  std::string& json = Builder();
  json.clear();
  // Opens one object for each part but the last. Writing i + 1 < size rather than i < size - 1
  // keeps an empty list from wrapping around.
  for (size_t i = 0; i + 1 < data.size(); ++i) {
    json += "{\"";
    engine::AppendJsonEscaped(json, data[i]);
    json += "\":";
  }
  if (!data.empty()) {
    json += '"';
    engine::AppendJsonEscaped(json, data.back());
    json += '"';
  }
  // Closes as many objects as were opened, one fewer than the parts: three parts give two braces.
  // A single part yields just a quoted string, and an empty list an empty text.
  for (size_t i = 1; i < data.size(); ++i) json += '}';
  // Returns a copy, so the caller's text survives the next clear of the shared buffer.
  return json;
}

void AppmetricaAnalytics::ReportCustomEvent(AnalyticsType type, const std::vector<std::string>& data) {
  std::string json = GetJsonFromParams(data);
  // An event without parts is not sent, but it is still logged.
  if (!data.empty()) AnalyticsServices::AppMetrics().ReportEvent(AnalyticsTypeName(type), json);
  Print::Message({Print::analytics, "AppMetrica Call", json});
}

void AppmetricaAnalytics::ReportRevenue_Admob(const services::PaidValue* admobAd, AdFormat format,
                                              const std::string& adUnit, const std::string& PlacementName) {
  if (!admobAd) return;
  // Converts micros to whole units: 2500000 becomes 2.5. The mediation source's Revenue below is
  // already in whole units and is passed as it is.
  float revenue = static_cast<float>(admobAd->valueMicros) / 1000000.0f;
  AnalyticsServices::AppMetrics().ReportAdRevenue(
      {revenue, "USD", GetAdType(format), "Admob_Native", adUnit, "", "", PlacementFor(format, PlacementName), "", ""});
}

void AppmetricaAnalytics::ReportRevenue_Applovin(const services::AdInfo& maxAd, AdFormat format,
                                                 const std::string& PlacementName) {
  AnalyticsServices::AppMetrics().ReportAdRevenue({maxAd.Revenue, "USD", GetAdType(format), maxAd.NetworkName,
                                                   maxAd.AdUnitIdentifier, "", "", PlacementFor(format, PlacementName),
                                                   "", ""});
}

}  // namespace TarnwickMediation
