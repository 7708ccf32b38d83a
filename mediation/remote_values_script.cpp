/*
 * Runs the remote settings' start-up as a chain of callbacks, each step starting the next from its
 * answer. ConfigFireBase begins it, and the dependency check sets app, which the later steps use
 * without testing. Every answer passes through OnMainThread, so the steps touch components on the
 * main thread only. The initializer's FirebaseInitialized flag is lowered at the start and raised
 * at the end of a successful chain; Print reads it to choose its switch.
 */
#include "mediation/remote_values_script.h"

#include <ctime>

#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "mediation/custom_ads_script.h"
#include "mediation/error_event.h"
#include "mediation/plugins_initializer_script.h"
#include "mediation/print.h"
#include "mediation/sdk_manager.h"
#include "mediation/thread_dispatcher.h"
#include "services/service_hub.h"

namespace TarnwickMediation {

namespace {
std::string DateTimeText(double secondsSinceEpoch) {
  // The cast drops fractions of a second: 0.9 gives "1970-01-01 00:00:00 UTC". That is 23
  // characters and a terminator, which fits the buffer.
  std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S UTC", &tm);
  return buf;
}
}  // namespace

// Call this on the main thread: the queue and the reference are taken here, because the returned
// callable may run on a thread that has no current runtime. The results are copied into the queued
// action, which runs after the service's callback has returned. The reference is tested only when
// the action runs, so a component destroyed in between skips the step.
template <class F>
auto RemoteValuesScript::OnMainThread(F step) {
  std::shared_ptr<DispatchQueue> queue = ThreadDispatcher::Queue();
  engine::Ref<RemoteValuesScript> self = ref<RemoteValuesScript>();
  return [queue, self, step](auto... result) {
    queue->Enqueue([self, step, result...] {
      if (self) step(*self, result...);
    });
  };
}

void RemoteValuesScript::SetFirebaseInitialized(bool on) {
  if (auto sdk = SDKManager::Instance; sdk && sdk->pluginsInitializerScript) sdk->pluginsInitializerScript->FirebaseInitialized = on;
}

void RemoteValuesScript::SendError(const std::string& message) { SendErrorEvent(engine::Runtime::Current(), message); }

void RemoteValuesScript::ConfigFireBase() {
  SetFirebaseInitialized(false);
  services::ServiceHub::Of(runtime()).remoteConfig().CheckAndFixDependencies(
      OnMainThread([](RemoteValuesScript& s, services::DependencyStatus status) {
        s.OnCheckAndFixDependenciesAsyncCallBack(status);
      }));
}

void RemoteValuesScript::OnCheckAndFixDependenciesAsyncCallBack(services::DependencyStatus status) {
  if (status != services::DependencyStatus::Available) {
    SetFirebaseInitialized(false);
    SendError(std::string("ConfigFireBase : ") + "Could not resolve all Firebase dependencies: " +
              services::DependencyStatusName(status));
    return;
  }
  // Must be set before InitializeAnalytics, which uses it at once. If the dependencies fail it
  // stays as it was, null on a first run, and GetKey then returns a default value.
  app = &services::ServiceHub::Of(runtime()).remoteConfig();
  InitializeAnalytics();
}

void RemoteValuesScript::InitializeAnalytics() {
  app->SetAnalyticsCollectionEnabled(true);
  auto defaults = CustomAdsScript::Instance ? CustomAdsScript::Instance->AddRemoteConfigDefaultValues()
                                            : std::vector<std::pair<std::string, services::ConfigValue>>{};
  Print::Message({Print::firebase, "Default Values"});
  // The callback keeps its own copy of the defaults, since the local is gone by the time it runs.
  // The fetch starts from this callback, so it never overtakes the defaults.
  app->SetDefaults(defaults, OnMainThread([defaults](RemoteValuesScript& s) {
                     Print::Message({Print::firebase, "Default Values Are Set"});
                     for (auto& [key, value] : defaults) {
                       Print::Message({Print::firebase, "Key", key, "Value", value.StringValue()});
                     }
                     s.FetchDataAsync();
                   }));
}

void RemoteValuesScript::FetchDataAsync() {
  Print::Message({Print::firebase, "Fetching data"});
  app->Fetch(0, OnMainThread([](RemoteValuesScript& s) { s.FetchComplete(); }));
}

void RemoteValuesScript::FetchComplete() {
  services::ConfigInfo info = app->Info();
  switch (info.lastFetchStatus) {
    case services::LastFetchStatus::Success:
      // Activate's bool is not looked at; the values are read either way.
      app->Activate(OnMainThread([](RemoteValuesScript& s, bool) {
        Print::Message({Print::firebase, "Remote data loaded and ready in"});
        s.InitializeFirebaseVariables();
      }));
      return;
    case services::LastFetchStatus::Failure:
      SetFirebaseInitialized(false);
      if (info.lastFetchFailureReason == services::FetchFailureReason::Throttled) {
        Print::Message({Print::firebase, "Fetch throttled until " + DateTimeText(info.throttledEndTime)});
      } else if (info.lastFetchFailureReason == services::FetchFailureReason::Error) {
        Print::Message({Print::firebase, "Fetch failed for unknown reason"});
      }
      break;
    case services::LastFetchStatus::Pending:
      SetFirebaseInitialized(false);
      Print::Message({Print::firebase, "Latest Fetch call still pending."});
      break;
  }
  // Whatever the verbose switch says, a developer is told why the defaults stay.
  if (!info.failureDetail.empty()) {
    engine::Log::Of(runtime()).Info("remote settings: " + info.failureDetail + "; the defaults stay in force");
  }
}

void RemoteValuesScript::InitializeFirebaseVariables() {
  // Raised before the values are copied, so lines printed during GetServerValues go by
  // SHOW_VERBOSE as it stands at that moment, no longer by testing mode.
  SetFirebaseInitialized(true);
  auto ads = CustomAdsScript::Instance;
  if (ads) ads->GetServerValues();
  // Comes after GetServerValues so that it takes the fetched flag. Without the facade the engine's
  // log is switched off.
  if (auto sdk = SDKManager::Instance) sdk->SetVerbose(ads && ads->SHOW_VERBOSE);
}

services::ConfigValue RemoteValuesScript::GetKey(const std::string& key) const {
  if (!app) return {};
  return app->GetValue(key);
}

static engine::Registration<RemoteValuesScript> remoteValuesScriptReg("RemoteValuesScript", [](auto&) {});

}  // namespace TarnwickMediation
