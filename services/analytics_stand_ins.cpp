/*
 * Turns each service's typed call into an event name and a JSON text, and passes both to
 * EventRecorder::Record, the single way into the store. Record adds the service name and the time,
 * and drops the call if Start has not been called. The JSON type used keeps keys in the order they
 * are added, so stored parameters read in the order written here.
 */
#include "services/analytics_stand_ins.h"

#include <nlohmann/json.hpp>

namespace services {

namespace {

using OrderedJson = nlohmann::ordered_json;

// Texts from the game may hold bytes that are not UTF-8: they are replaced, never refused.
std::string JsonText(const OrderedJson& j) { return j.dump(-1, ' ', false, OrderedJson::error_handler_t::replace); }

}  // namespace

EventRecorder::EventRecorder(std::string service, EventStore& store, std::function<double()> clock)
    : service_(std::move(service)), store_(store), clock_(std::move(clock)) {}

// Calls made before Start are counted and lost, not kept for later. The clock is read here, so a
// record carries the time of the call and not that of its writing.
void EventRecorder::Record(std::string name, std::string params) {
  if (!started_) {
    ++droppedBeforeStart_;
    return;
  }
  store_.Append(EventRecord{0, clock_(), service_, std::move(name), std::move(params)});
}

void AttributionStandIn::TrackEvent(const std::string& eventToken) {
  Record("event", JsonText(OrderedJson{{"eventToken", eventToken}}));
}

// An empty network or unit leaves its key out altogether, so a reader can tell "not set" by the
// missing key.
void AttributionStandIn::TrackAdRevenue(const AdRevenue& r) {
  OrderedJson j{{"source", r.source}, {"revenue", r.revenue}, {"currency", r.currency}};
  if (!r.adRevenueNetwork.empty()) j["adRevenueNetwork"] = r.adRevenueNetwork;
  if (!r.adRevenueUnit.empty()) j["adRevenueUnit"] = r.adRevenueUnit;
  Record("ad_revenue", JsonText(j));
}

void AttributionStandIn::TrackThirdPartySharing(const ThirdPartySharing& s) {
  OrderedJson options = OrderedJson::object();
  // Options are grouped by partner: (p, a, 1) and (p, b, 2) become {"p":{"a":"1","b":"2"}}. A
  // repeated partner and key keeps the last value.
  for (const GranularOption& o : s.granularOptions) options[o.partner][o.key] = o.value;
  // An unset choice is stored as null, which keeps it distinct from false.
  OrderedJson j{{"enabled", s.enabled ? OrderedJson(*s.enabled) : OrderedJson(nullptr)}, {"granularOptions", options}};
  Record("third_party_sharing", JsonText(j));
}

// Visiting the variant keeps each value's type, so numbers are stored as numbers and texts as
// texts. A repeated name keeps its last value, and an empty list gives {}.
void ProviderAnalyticsStandIn::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
  OrderedJson j = OrderedJson::object();
  for (const Parameter& p : parameters) std::visit([&](const auto& v) { j[p.name] = v; }, p.value);
  Record(name, JsonText(j));
}

void ProviderAnalyticsStandIn::SetConsent(const std::vector<std::pair<std::string, std::string>>& consent) {
  OrderedJson j = OrderedJson::object();
  for (const auto& [type, status] : consent) j[type] = status;
  Record("set_consent", JsonText(j));
}

// The text is neither parsed nor repaired here, so the caller must pass valid JSON.
void AppMetricsStandIn::ReportEvent(const std::string& name, const std::string& jsonParameters) {
  Record(name, jsonParameters);
}

// Unlike the attribution service's revenue, every field is written here, empty ones included.
void AppMetricsStandIn::ReportAdRevenue(const AdRevenue& r) {
  OrderedJson j{{"revenue", r.revenue},
         {"currency", r.currency},
         {"adType", r.adType},
         {"adNetwork", r.adNetwork},
         {"adUnitId", r.adUnitId},
         {"adUnitName", r.adUnitName},
         {"adPlacementId", r.adPlacementId},
         {"adPlacementName", r.adPlacementName},
         {"precision", r.precision},
         {"payload", r.payload}};
  Record("ad_revenue", JsonText(j));
}

// The record's name is the fixed kind of event, here "design"; the game's own id goes into the
// parameters. The other methods of this service do the same.
void GameAnalyticsStandIn::AddDesignEvent(const std::string& eventId) {
  Record("design", JsonText(OrderedJson{{"eventId", eventId}}));
}

void GameAnalyticsStandIn::AddProgressionEvent(const std::string& status, const std::string& progression01) {
  Record("progression", JsonText(OrderedJson{{"status", status}, {"progression01", progression01}}));
}

void GameAnalyticsStandIn::AddAdEvent(const std::string& action, const std::string& adType,
                                      const std::string& adSdkName, const std::string& adPlacement) {
  Record("ad", JsonText(OrderedJson{{"action", action}, {"adType", adType}, {"adSdkName", adSdkName}, {"adPlacement", adPlacement}}));
}

void GameAnalyticsStandIn::AddErrorEvent(const std::string& severity, const std::string& message) {
  Record("error", JsonText(OrderedJson{{"severity", severity}, {"message", message}}));
}

}  // namespace services
