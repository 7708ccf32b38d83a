#pragma once
// The start-up sequence of the outside services and its readiness flags.
// One second of game time apart it starts consent, the remote settings, the
// ad network, game analytics, the mediation service and attribution (the two
// ad sources only as the device's memory allows); it does not wait for any
// of them to report. Then the proceed sequence waits for consent to settle
// or time out, resets the ad timer, hands consent to analytics, shows the
// splash ad half a second later and arms the connectivity watch. Each step
// goes out as a StartupStep. Main thread only.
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

 private:
  void InitialzeFirebase();
  void InitialzeAdmob();
  void InitialzeGameAnalytics();
  void InitialzeMaxMediation();
  void InitialzeAdjust();
  void Step(const char* name);
};

}  // namespace TarnwickMediation
