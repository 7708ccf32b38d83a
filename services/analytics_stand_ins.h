#pragma once
// The four analytics services as stand-ins: the attribution service, the
// analytics service of the remote-configuration provider, the app-metrics
// service and the game-analytics service. Each writes every call it receives
// (its service, the call's event name, the parameters as JSON, the time) to
// the local event store instead of sending it anywhere. A service records
// nothing until it has been started, as its SDK sends nothing before then.
//
// Main thread (the records' times come from the service hub's clock);
// recording only queues the record for the store's writer.
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "services/event_store.h"

namespace services {

// One service's link to the store.
class EventRecorder {
 public:
  EventRecorder(std::string service, EventStore& store, std::function<double()> clock);
  const std::string& service() const { return service_; }
  void Start() { started_ = true; }
  bool started() const { return started_; }
  // Calls dropped because the service had not been started.
  uint64_t droppedBeforeStart() const { return droppedBeforeStart_; }

 protected:
  // params: a JSON text.
  void Record(std::string name, std::string params);

 private:
  std::string service_;
  EventStore& store_;
  std::function<double()> clock_;
  std::atomic<bool> started_{false};
  std::atomic<uint64_t> droppedBeforeStart_{0};
};

class AttributionStandIn : public EventRecorder {
 public:
  static constexpr const char* kService = "attribution";
  struct AdRevenue {
    std::string source;
    double revenue = 0;
    std::string currency;
    std::string adRevenueNetwork;  // empty: not set
    std::string adRevenueUnit;
  };
  struct GranularOption {
    std::string partner, key, value;
  };
  struct ThirdPartySharing {
    std::optional<bool> enabled;  // empty: left unset
    std::vector<GranularOption> granularOptions;
  };
  AttributionStandIn(EventStore& store, std::function<double()> clock) : EventRecorder(kService, store, std::move(clock)) {}
  void TrackEvent(const std::string& eventToken);
  void TrackAdRevenue(const AdRevenue& revenue);
  void TrackThirdPartySharing(const ThirdPartySharing& sharing);
};

class ProviderAnalyticsStandIn : public EventRecorder {
 public:
  static constexpr const char* kService = "analytics";
  using Value = std::variant<int64_t, double, std::string>;
  struct Parameter {
    std::string name;
    Value value;
  };
  ProviderAnalyticsStandIn(EventStore& store, std::function<double()> clock)
      : EventRecorder(kService, store, std::move(clock)) {}
  void LogEvent(const std::string& name, const std::vector<Parameter>& parameters);
  // (consent type, "granted" or "denied") in the caller's order.
  void SetConsent(const std::vector<std::pair<std::string, std::string>>& consent);
};

class AppMetricsStandIn : public EventRecorder {
 public:
  static constexpr const char* kService = "app-metrics";
  struct AdRevenue {
    double revenue = 0;
    std::string currency;
    std::string adType;
    std::string adNetwork;
    std::string adUnitId;
    std::string adUnitName;
    std::string adPlacementId;
    std::string adPlacementName;
    std::string precision;
    std::string payload;
  };
  AppMetricsStandIn(EventStore& store, std::function<double()> clock) : EventRecorder(kService, store, std::move(clock)) {}
  // jsonParameters is stored as the service receives it.
  void ReportEvent(const std::string& name, const std::string& jsonParameters);
  void ReportAdRevenue(const AdRevenue& revenue);
};

class GameAnalyticsStandIn : public EventRecorder {
 public:
  static constexpr const char* kService = "game-analytics";
  GameAnalyticsStandIn(EventStore& store, std::function<double()> clock)
      : EventRecorder(kService, store, std::move(clock)) {}
  void AddDesignEvent(const std::string& eventId);
  void AddProgressionEvent(const std::string& status, const std::string& progression01);
  void AddAdEvent(const std::string& action, const std::string& adType, const std::string& adSdkName,
                  const std::string& adPlacement);
  void AddErrorEvent(const std::string& severity, const std::string& message);
};

}  // namespace services
