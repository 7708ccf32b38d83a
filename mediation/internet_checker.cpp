/*
 * Polls reachability each frame once the watch is armed and, spaced by an interval, asks
 * SDKManager for the offline alert. LastCheckedTime spaces the checks; DialogueIsOpened, cleared
 * by the alert's callback, keeps a second alert away.
 */
#include "mediation/internet_checker.h"

#include "engine/component_registry.h"
#include "engine/runtime.h"
#include "mediation/custom_ads_script.h"
#include "mediation/sdk_manager.h"
#include "services/device_platform.h"

namespace TarnwickMediation {

namespace {
bool ReachableOrUnknown() {
  try {
    return SDKManager::Platform().IsReachable();
  } catch (const std::exception&) {
    return true;  // unknown: no alert on a guess
  }
}
}  // namespace

void InternetChecker::Start() {
  // Start clears the runtime-wide flag, so arming counts only after this has run.
  StartCheckingInternetConnection = false;
  LastCheckedTime = runtime().time().time;
  DialogueIsOpened = false;
}

void InternetChecker::Update() {
  // All three must hold; the stored setting is read last, as it costs a query.
  if (!StartCheckingInternetConnection || ReachableOrUnknown() || !CustomAdsScript::ShowInternetDialogue()) return;
  float now = static_cast<float>(runtime().time().time);
  // A last check at 12 with an interval of 5 makes a frame at 16.9 return and one at 17 check. A
  // stored 0 means no check yet and skips the wait.
  if (LastCheckedTime != 0 && now - LastCheckedTime < TimeCheckAterTime) return;
  CheckConnection();
  LastCheckedTime = now;
}

void InternetChecker::CheckConnection() {
  if (ReachableOrUnknown() || DialogueIsOpened) return;
  auto sdk = SDKManager::Instance;
  if (!sdk) return;
  engine::Ref<InternetChecker> self = ref<InternetChecker>();
  sdk->ShowDialog([self] {
    if (!self) return;
    if (auto s = SDKManager::Instance) s->OpenInternetSettings();
    self->DialogueIsOpened = false;
  });
  DialogueIsOpened = true;
}

static engine::Registration<InternetChecker> internetCheckerReg("InternetChecker",
                                                 [](auto& f) { f.Field("TimeCheckAterTime", &InternetChecker::TimeCheckAterTime); });

}  // namespace TarnwickMediation
