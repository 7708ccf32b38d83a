/*
 * Picks one ad to show when the game resumes, and pays for the rewarded one. Update runs down the
 * waiting time, OnApplicationPause chooses by what is loaded, and a rewarded interstitial then
 * goes through a delayed show, a reward callback and a thank-you panel.
 */
#include "mediation/application_pause_ad_script.h"

#include "engine/component_registry.h"
#include "engine/event_channel.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "mediation/ads_manager.h"
#include "mediation/custom_ads_script.h"

namespace TarnwickMediation {

void ApplicationPauseADScript::Awake() { runtime().DontDestroyOnLoad(gameObject()); }

void ApplicationPauseADScript::Update() {
  // RITimer starts at 0, so the first Update already allows a rewarded interstitial. After
  // ResetAdTimer with 60, about 60 seconds of delta time must pass.
  RITimer -= runtime().time().deltaTime;
  CanShowRI = RITimer <= 0;
}

void ApplicationPauseADScript::OnApplicationPause(bool paused) {
  if (paused || AdsManager::IsAdShowing) return;
  AdsManager* ads = AdsManager::Current();
  if (!ads) return;
  if (CanShowRewardedInterstitial()) {
    if (BeforeRIPanel) BeforeRIPanel->SetActive(true);
    // The panel stays up for these two seconds. The conditions are not tested again when the delay
    // ends.
    Invoke("ShowRewardedInterstitial", 2, [this] { ShowRewardedInterstitial(); });
  } else if (ads->IsSplashInterstitialLoaded()) {
    ads->ShowSplashAd(3, true);
  } else if (ads->IsAppOpenLoaded()) {
    ads->ShowAppOpen();
  }
}

bool ApplicationPauseADScript::CanShowRewardedInterstitial() {
  AdsManager* ads = AdsManager::Current();
  auto facade = CustomAdsScript::Instance;
  // A negative RewardedInterTimer turns the offer off; zero allows it again at the next Update.
  return ads && facade && ads->IsRewardedInterstitialLoaded() && CanShowRI && facade->RewardedInterTimer >= 0 &&
         CustomAdsScript::SeassionNumber() > 1;
}

void ApplicationPauseADScript::ResetAdTimer() {
  if (auto facade = CustomAdsScript::Instance) RITimer = facade->RewardedInterTimer;
}

void ApplicationPauseADScript::ShowRewardedInterstitial() {
  if (BeforeRIPanel) BeforeRIPanel->SetActive(false);
  if (AdsManager* ads = AdsManager::Current()) {
    // The callback may run after this component is gone, so it holds a Ref and tests it before
    // paying.
    engine::Ref<ApplicationPauseADScript> self = ref<ApplicationPauseADScript>();
    ads->ShowRewardedInterstitial("OnAppPauseReward", [self] {
      if (self) self->RIReward();
    });
  }
  // The wait restarts with the request itself, whether or not the reward is earned.
  ResetAdTimer();
}

void ApplicationPauseADScript::RIReward() {
  // Publishes 2 cash, to be added after 1 second, while the panel runs on its own for 2 seconds.
  engine::Publish(runtime(), AdCashReward{2, 1.0f});
  StartCoroutine(EnableAfterRIRewardPanel());
}

engine::Task ApplicationPauseADScript::EnableAfterRIRewardPanel() {
  if (AfterRIPanel) AfterRIPanel->SetActive(true);
  co_await engine::WaitForSeconds(2);
  if (AfterRIPanel) AfterRIPanel->SetActive(false);
}

static engine::Registration<ApplicationPauseADScript> applicationPauseADScriptReg("ApplicationPauseADScript", [](auto& f) {
  f.Field("BeforeRIPanel", &ApplicationPauseADScript::BeforeRIPanel);
  f.Field("AfterRIPanel", &ApplicationPauseADScript::AfterRIPanel);
});

}  // namespace TarnwickMediation
