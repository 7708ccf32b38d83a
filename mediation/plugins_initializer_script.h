#pragma once
// The start-up sequence of the outside services and its readiness flags.
// The services it starts one second apart are those this build has: the
// remote settings and the two ad sources (as the device's memory allows);
// the consent and analytics steps keep their places in the timing until
// their services arrive. Then it resets the ad timer, shows the splash ad
// and arms the connectivity watch.
#include "engine/component.h"
#include "engine/task.h"

namespace TarnwickMediation {

class PluginsInitializerScript : public engine::Component {
 public:
  bool AllSDKInitialized = false;
  bool GDPRInitialization = false;
  bool FirebaseInitialized = false;
  bool AdmobIsInitialized = false;
  bool MaxMediationIsInitialized = false;
  bool GameAnalyticsInitialization = false;
  bool AdjustInitialization = false;

  engine::Task StartInitializingPlugins();
  engine::Task CheckSDKStatusToProceed();
};

}  // namespace TarnwickMediation
