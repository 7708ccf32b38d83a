#pragma once
// The runtime's outside-service stand-ins, their settings and the clock they
// answer on. The app configures it from the settings file before the service
// components wake; tests configure it with their own settings or replace a
// stand-in with a fake. Each stand-in is made on first use.
//
// Main thread only, except what the stand-ins themselves say.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/runtime.h"
#include "services/ad_sdk_stand_in.h"
#include "services/analytics_stand_ins.h"
#include "services/consent_sdk.h"
#include "services/device_platform.h"
#include "services/remote_config.h"
#include "services/service_thread.h"
#include "services/services_settings.h"
#include "services/shared_preferences.h"

namespace services {

class ServiceHub : public engine::System {
 public:
  explicit ServiceHub(engine::Runtime& rt);
  ~ServiceHub() override;

  // Before any stand-in is used; throws std::logic_error afterwards.
  void Configure(ServicesSettings settings, ServiceClock::Mode clock);
  const ServicesSettings& settings() const { return settings_; }
  ServiceClock& clock();

  RemoteConfigService& remoteConfig();
  DevicePlatform& platform();
  // The ad network SDK and the ad mediation SDK.
  AdSdkStandIn& adNetwork();
  AdSdkStandIn& adMediation();
  // The local event store (events.db in the runtime's data folder, in
  // memory without one) and the four analytics services that write to it.
  EventStore& eventStore();
  AttributionStandIn& attribution();
  ProviderAnalyticsStandIn& providerAnalytics();
  AppMetricsStandIn& appMetrics();
  GameAnalyticsStandIn& gameAnalytics();
  ConsentSdk& consent();
  // The platform's shared preferences (the consent SDK writes, the ad SDKs read).
  SharedPreferences& sharedPreferences();
  void SetRemoteConfig(std::unique_ptr<RemoteConfigService> service);
  void SetPlatform(std::unique_ptr<DevicePlatform> platform);

  // Each stand-in's own seed, from the run's seed and the service's name, so
  // adding a service does not change another's outcomes.
  uint64_t SeedFor(std::string_view service) const;
  // Seconds since the epoch: the real date with a real clock, a fixed date
  // plus the virtual clock otherwise (so a headless run replays).
  double WallClock() const;

  // Moves a virtual clock to the runtime's real time (paused frames count), before any update;
  // says in the log when the event store fails or first drops an event.
  void AfterInput() override;

  static ServiceHub& Of(engine::Runtime& rt) { return rt.GetSystem<ServiceHub>(); }

 private:
  engine::Runtime& rt_;
  ServicesSettings settings_;
  ServiceClock::Mode mode_ = ServiceClock::Mode::Virtual;
  std::unique_ptr<ServiceClock> clock_;
  std::unique_ptr<DevicePlatform> platform_;
  std::unique_ptr<RemoteConfigService> remoteConfig_;  // after the clock: its thread stops first
  std::unique_ptr<AdSdkStandIn> adNetwork_;
  std::unique_ptr<AdSdkStandIn> adMediation_;
  std::unique_ptr<EventStore> eventStore_;  // before its recorders: they go first
  std::unique_ptr<AttributionStandIn> attribution_;
  std::unique_ptr<ProviderAnalyticsStandIn> providerAnalytics_;
  std::unique_ptr<AppMetricsStandIn> appMetrics_;
  std::unique_ptr<GameAnalyticsStandIn> gameAnalytics_;
  std::unique_ptr<SharedPreferences> sharedPreferences_;
  std::unique_ptr<ConsentSdk> consent_;  // after the preferences it writes: it stops first
  bool toldStoreFailed_ = false;
  bool toldStoreDropped_ = false;
};

}  // namespace services
