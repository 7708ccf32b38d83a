#pragma once
// RemoteValuesScript: brings the remote settings in at start-up. It checks
// the remote-configuration service's dependencies, registers the facade's
// current values as defaults, fetches afresh, activates and copies the
// values into the facade. Each asynchronous step answers on the service's
// thread and continues on the main thread through ThreadDispatcher. When any
// step fails, the defaults stay in force for the run.
#include <string>

#include "engine/component.h"
#include "services/remote_config.h"

namespace TarnwickMediation {

class RemoteValuesScript : public engine::Component {
 public:
  // The provider's application, once its dependencies are available.
  services::RemoteConfigService* app = nullptr;

  void ConfigFireBase();
  void OnCheckAndFixDependenciesAsyncCallBack(services::DependencyStatus status);
  void InitializeAnalytics();
  void FetchDataAsync();
  void FetchComplete();
  void InitializeFirebaseVariables();
  services::ConfigValue GetKey(const std::string& key) const;

 private:
  // Runs step on the main thread, in this component's runtime, if it still exists.
  template <class F>
  auto OnMainThread(F step);
  static void SetFirebaseInitialized(bool on);
  static void SendError(const std::string& message);
};

}  // namespace TarnwickMediation
