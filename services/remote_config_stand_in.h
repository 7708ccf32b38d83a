#pragma once
// Our remote-configuration service: the "server" is a JSON file of key ->
// value (true/false, numbers, texts), read afresh by each fetch on the
// service's thread after a seeded latency. The settings choose how the
// dependency check and fetches end (success, throttled, failed, pending), so
// every branch of the caller can be seen on this machine. It opens no
// network connection.
#include <map>
#include <mutex>

#include "engine/random.h"
#include "services/remote_config.h"
#include "services/service_thread.h"
#include "services/services_settings.h"

namespace services {

class RemoteConfigStandIn : public RemoteConfigService {
 public:
  // wallClock: seconds since the epoch, for fetch and throttling times.
  RemoteConfigStandIn(RemoteConfigSettings settings, ServiceClock& clock, uint64_t seed,
                      std::function<double()> wallClock);

  void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
  void SetAnalyticsCollectionEnabled(bool on) override;
  void SetDefaults(std::vector<std::pair<std::string, ConfigValue>> defaults, std::function<void()> done) override;
  void Fetch(double cacheAgeSeconds, std::function<void()> done) override;
  void Activate(std::function<void(bool changed)> done) override;
  ConfigInfo Info() const override;
  ConfigValue GetValue(const std::string& key) const override;

  bool analyticsCollectionEnabled() const;
  int fetchCount() const;

 private:
  double NextLatency();
  // Reads the server file: the values, or the fault naming the file.
  bool ReadServer(std::map<std::string, ConfigValue>& out, std::string& fault) const;

  RemoteConfigSettings settings_;
  engine::RandomSource random_;  // latencies; drawn on the calling thread, in call order
  std::function<double()> wallClock_;
  mutable std::mutex mutex_;  // guards what follows
  std::map<std::string, ConfigValue> defaults_;
  std::map<std::string, ConfigValue> fetched_;
  std::map<std::string, ConfigValue> active_;
  bool hasFetched_ = false;
  ConfigInfo info_;
  bool analytics_ = false;
  int fetches_ = 0;
  ServiceThread thread_;  // last: stops before the state above goes
};

}  // namespace services
