#include "services/service_hub.h"

#include <chrono>
#include <stdexcept>
#include <string>

#include "engine/log.h"
#include "engine/thread_owner.h"

#include "services/desktop_platform.h"
#include "services/remote_config_stand_in.h"

namespace services {

namespace {
constexpr double kVirtualEpoch = 1798761600;  // 2027-01-01 00:00 UTC

// Checks only in builds without NDEBUG; otherwise the call does nothing.
void CheckMainThread(const engine::Runtime& rt, const char* what) {
#ifndef NDEBUG
  if (!rt.OnMainThread()) throw engine::WrongThreadError(std::string(what) + " is for the runtime's main thread");
#else
  (void)rt, (void)what;
#endif
}
}  // namespace

ServiceHub::ServiceHub(engine::Runtime& rt) : rt_(rt) {}

// These resets run before the members are destroyed, so the consent SDK goes while the preferences
// it uses still exist. The event store, its recorders and the clock follow in reverse order of
// declaration.
ServiceHub::~ServiceHub() {
  remoteConfig_.reset();  // stops its thread while the clock still exists
  adNetwork_.reset();
  adMediation_.reset();
  consent_.reset();
  platform_.reset();
}

void ServiceHub::Configure(ServicesSettings settings, ServiceClock::Mode clock) {
  CheckMainThread(rt_, "ServiceHub::Configure");
  // Even a bare call to clock() counts as first use, since the clock has then been made with the
  // old mode.
  if (clock_ || platform_ || remoteConfig_ || adNetwork_ || adMediation_ || consent_ || sharedPreferences_) throw std::logic_error("the services are configured before their first use");
  settings_ = std::move(settings);
  mode_ = clock;
}

ServiceClock& ServiceHub::clock() {
  if (!clock_) clock_ = std::make_unique<ServiceClock>(mode_);
  return *clock_;
}

RemoteConfigService& ServiceHub::remoteConfig() {
  CheckMainThread(rt_, "ServiceHub::remoteConfig");
  if (!remoteConfig_) {
    remoteConfig_ = std::make_unique<RemoteConfigStandIn>(settings_.remoteConfig, clock(), SeedFor("remoteConfig"),
                                                          [this] { return WallClock(); });
  }
  return *remoteConfig_;
}

DevicePlatform& ServiceHub::platform() {
  CheckMainThread(rt_, "ServiceHub::platform");
  if (!platform_) platform_ = std::make_unique<DesktopPlatform>(rt_, settings_.device);
  return *platform_;
}

AdSdkStandIn& ServiceHub::adNetwork() {
  CheckMainThread(rt_, "ServiceHub::adNetwork");
  if (!adNetwork_) adNetwork_ = std::make_unique<AdSdkStandIn>("ad network", "AdMob", settings_.ads, clock(), SeedFor("adNetwork"));
  return *adNetwork_;
}

AdSdkStandIn& ServiceHub::adMediation() {
  CheckMainThread(rt_, "ServiceHub::adMediation");
  if (!adMediation_) {
    // Shares the ad settings with adNetwork() but has its own seed, so the two draw different
    // outcomes.
    adMediation_ = std::make_unique<AdSdkStandIn>("ad mediation", "AppLovin", settings_.ads, clock(), SeedFor("adMediation"));
  }
  return *adMediation_;
}

EventStore& ServiceHub::eventStore() {
  CheckMainThread(rt_, "ServiceHub::eventStore");
  if (!eventStore_) eventStore_ = std::make_unique<EventStore>(rt_.options().dataDir);
  return *eventStore_;
}

namespace {
// Makes a recorder on first use. Going through eventStore() creates the store first and brings its
// main-thread check along. The callback keeps a reference to the hub, which owns the recorder and
// so outlives it.
template <class StandIn>
StandIn& Made(std::unique_ptr<StandIn>& slot, ServiceHub& hub) {
  if (!slot) slot = std::make_unique<StandIn>(hub.eventStore(), [&hub] { return hub.WallClock(); });
  return *slot;
}
}  // namespace

AttributionStandIn& ServiceHub::attribution() { return Made(attribution_, *this); }
ProviderAnalyticsStandIn& ServiceHub::providerAnalytics() { return Made(providerAnalytics_, *this); }
AppMetricsStandIn& ServiceHub::appMetrics() { return Made(appMetrics_, *this); }
GameAnalyticsStandIn& ServiceHub::gameAnalytics() { return Made(gameAnalytics_, *this); }
ConsentSdk& ServiceHub::consent() {
  CheckMainThread(rt_, "ServiceHub::consent");
  if (!consent_) {
    // Asking for the consent SDK also creates the shared preferences if nothing has used them yet.
    consent_ = std::make_unique<ConsentSdk>(settings_.consent, settings_.device.deviceId, sharedPreferences(), clock(),
                                            SeedFor("consent"));
  }
  return *consent_;
}

SharedPreferences& ServiceHub::sharedPreferences() {
  CheckMainThread(rt_, "ServiceHub::sharedPreferences");
  if (!sharedPreferences_) {
    sharedPreferences_ = std::make_unique<SharedPreferences>(rt_.options().dataDir);
    // Runs only when the preferences are made, so a notice is logged once.
    if (!sharedPreferences_->notice().empty()) engine::Log::Of(rt_).Info(sharedPreferences_->notice());
  }
  return *sharedPreferences_;
}

void ServiceHub::SetRemoteConfig(std::unique_ptr<RemoteConfigService> service) {
  clock();
  remoteConfig_ = std::move(service);
}

void ServiceHub::SetPlatform(std::unique_ptr<DevicePlatform> platform) { platform_ = std::move(platform); }

// The same name and run seed always give the same result, so renaming a service changes its random
// outcomes. The unsigned products wrap modulo 2^64, which the mixing relies on.
uint64_t ServiceHub::SeedFor(std::string_view service) const {
  uint64_t h = 1469598103934665603ull;  // FNV-1a over the name, then mixed with the run's seed
  for (char c : service) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  uint64_t z = h ^ (rt_.options().seed + 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

double ServiceHub::WallClock() const {
  if (mode_ == ServiceClock::Mode::Real) {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  }
  // With the virtual clock at 90 s this is 1798761690; before a clock exists it is the bare epoch.
  return kVirtualEpoch + (clock_ ? clock_->Now() : 0);
}

void ServiceHub::AfterInput() {
  // The services run on while the game is paused (a dialog, a full-screen ad).
  if (clock_ && mode_ == ServiceClock::Mode::Virtual) clock_->Advance(rt_.time().realtimeSinceStartup);
  // Looks at the member rather than calling eventStore(), which would create a store just to
  // inspect it.
  if (!eventStore_) return;
  // The flag keeps a lasting failure from being logged again every frame; dropped events have a
  // flag of their own, so both can be reported.
  if (eventStore_->failed() && !toldStoreFailed_) {
    toldStoreFailed_ = true;
    engine::Log::Of(rt_).Info(eventStore_->error());
  }
  if (eventStore_->dropped() > 0 && !toldStoreDropped_) {
    toldStoreDropped_ = true;
    engine::Log::Of(rt_).Info("event store: the writer is behind, events are being dropped");
  }
}

}  // namespace services
