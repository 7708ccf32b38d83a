#pragma once
// The connectivity watch: once start-up arms it, and while the remote setting
// "ShowInternetDialogue" is on, it checks every TimeCheckAterTime seconds of
// game time whether the device is offline, and if so puts up the offline
// alert (never a second over an open one). OK opens the network settings; if
// the device is still offline when the interval has passed again, the alert
// comes back. It sends no traffic: the platform's reachability decides.
#include "engine/component.h"
#include "engine/per_runtime.h"

namespace TarnwickMediation {

class InternetChecker : public engine::Component {
 public:
  float TimeCheckAterTime = 5;
  float LastCheckedTime = 0;
  bool DialogueIsOpened = false;
  // The watch is armed (set by the start-up's proceed sequence).
  static inline engine::PerRuntime<bool, struct StartCheckingInternetConnectionTag> StartCheckingInternetConnection{false};

  void Start() override;
  void Update() override;

 private:
  void CheckConnection();
};

}  // namespace TarnwickMediation
