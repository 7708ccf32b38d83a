#pragma once
// ApplicationPauseADScript: an ad when the player comes back to the game. A
// rewarded interstitial, announced by a panel for 2 s and paid with 2 cash
// (never in the first launch, at most once per RewardedInterTimer seconds of
// game time, off while that setting is negative); else the splash
// interstitial; else the app-open ad. Nothing while a full-screen ad is up,
// so coming back from an ad starts no other. Main thread.
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/task.h"

namespace engine {
class GameObject;
}

namespace TarnwickMediation {

class ApplicationPauseADScript : public engine::Component {
 public:
  engine::Ref<engine::GameObject> BeforeRIPanel;
  engine::Ref<engine::GameObject> AfterRIPanel;
  double RITimer = 0;
  bool CanShowRI = false;

  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  bool CanShowRewardedInterstitial();
  void ResetAdTimer();
  void ShowRewardedInterstitial();
  void RIReward();
  engine::Task EnableAfterRIRewardPanel();
};

}  // namespace TarnwickMediation
