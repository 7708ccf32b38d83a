/*
 * Loads, shows and reloads one full-screen ad per unit, with the shared steps in
 * AdmobFullScreenUnit and small differences in its four subclasses. A load ends in OnLoaded, which
 * keeps the ad in ad_ or schedules a retry. Show raises AdsManager::IsAdShowing and hands the ad
 * to ShowHeld, whose events report what happens; closing or failing to open leads back to Load.
 * Earned rewards go through GiveReward to the callbacks that the ads manager stored before the
 * show.
 */
#include "mediation/admob_full_screen_units.h"

#include "engine/component_registry.h"
#include "engine/runtime.h"
#include "mediation/ads_manager.h"
#include "mediation/error_event.h"
#include "mediation/plugins_initializer_script.h"
#include "mediation/print.h"
#include "services/service_hub.h"

namespace TarnwickMediation {

namespace {
// A missing start-up object counts as not initialized, so early loads are refused instead of
// dereferencing null.
bool AdmobIsInitialized() {
  auto* p = AdsManager::Plugins();
  return p && p->AdmobIsInitialized;
}
}  // namespace

// A refused load schedules no retry, so someone has to call again once the source is initialized.
// An ad still held is destroyed before the new request, which keeps the unit at one ad; after a
// close this is how the interstitial and rewarded units drop the ad just shown.
void AdmobFullScreenUnit::Load() {
  if (LoadNeedsSource() && !AdmobIsInitialized()) return;
  if (ad_) Destroy();
  ReportRequest();
  Sdk().Load(kind_, ADID, OnMain<uint64_t, const services::AdError&>([this](uint64_t ad, const services::AdError& e) {
    OnLoaded(ad, e);
  }));
}

// An ad id of 0 means the load failed, and error is read in that case alone. callbackreceived is
// set before the branch because a failure is an answer too.
void AdmobFullScreenUnit::OnLoaded(uint64_t ad, const services::AdError& error) {
  callbackreceived = true;
  if (ad) {
    ad_ = ad;
    // Runs after ad_ is set; the app-open unit stamps its load time here.
    OnLoadedHeld();
    Print::Message({Print::servercallback, texts_.loaded});
    Report("ad_loaded");
    return;
  }
  // The delay returned for the scheduled retry also goes into the ad_failed report.
  double delay = RetryLater(RetryAttempt);
  Print::Message(std::vector<std::string>{Print::servercallback, texts_.loadFailed, error.message, "Response",
                                          error.responseInfo, "Code", std::to_string(error.code)});
  Report("ad_failed", error.code, delay);
}

// Holding an id is not enough, as the SDK may say the ad can't be shown. With ad_ at 0 the SDK
// isn't asked.
bool AdmobFullScreenUnit::IsLoaded() { return ad_ != 0 && Sdk().CanShow(ad_); }

void AdmobFullScreenUnit::Destroy() {
  if (ad_) Sdk().Destroy(ad_);
  ad_ = 0;
}

// The review switch, a device with too little memory or an empty unit end the call silently. A
// held ad that can't be shown now, or another ad on screen, leaves a "not ready" entry.
void AdmobFullScreenUnit::Show() {
  if (AdsManager::IsReviewboolEnabled() || !AdsManager::IsDeviceValid() || !ad_) return;
  if (Sdk().CanShow(ad_) && !AdsManager::IsAdShowing) {
    // Raised before the SDK call, so another Show is refused from this point on.
    AdsManager::IsAdShowing = true;
    Print::Message({Print::adcall, texts_.shown, "True"});
    ShowHeld();
  } else {
    Print::Message({Print::adcall, texts_.notReady});
  }
}

// Expects ad_ to be held and IsAdShowing already raised by the caller. The reward event is
// connected for the two rewarded kinds only.
void AdmobFullScreenUnit::ShowHeld() {
  services::FullScreenEvents events;
  events.opened = OnMain([this] { Report("ad_shown", 0, 0, Placement()); });
  events.failedToShow = OnMain<const services::AdError&>([this](const services::AdError& e) { OnOpenedFailed(e); });
  events.paid = OnMain<const services::PaidValue&>([this](const services::PaidValue& v) { ReportRevenue(v, Placement()); });
  if (Rewarded()) events.rewarded = OnMain<const services::AdReward&>([this](const services::AdReward& r) { OnRewarded(r); });
  events.closed = OnMain([this] { OnClosed(); });
  try {
    Sdk().Show(ad_, std::move(events));
  } catch (...) {
    // Nothing is on screen: the flag must not outlive the failed call.
    AdsManager::IsAdShowing = false;
    // Rethrown so that a caller can report it, as AdmobAppOpenScript::Show does.
    throw;
  }
}

// The next load starts at once, but the flag falls later, so a new ad can be ready while showing
// is still refused.
void AdmobFullScreenUnit::OnClosed() {
  if (texts_.closed) Print::Message({Print::servercallback, texts_.closed});
  Report("ad_closed", 0, 0, Placement());
  OnShowingEnded();
  DisableAdsShowingLater();
  Load();
}

// Takes the same way out as a close, so a failed opening also lowers the flag and fetches a new
// ad. A null text drops the verbose entry but not the report.
void AdmobFullScreenUnit::OnOpenedFailed(const services::AdError& error) {
  if (texts_.failedToShow) {
    Print::Message(std::vector<std::string>{Print::servercallback, texts_.failedToShow, error.message, "Code",
                                            std::to_string(error.code)});
  }
  Report("ad_show_failed", error.code, 0, Placement());
  OnShowingEnded();
  DisableAdsShowingLater();
  Load();
}

void AdmobFullScreenUnit::OnRewarded(const services::AdReward& reward) {
  if (texts_.rewarded) {
    Print::Message(std::vector<std::string>{Print::servercallback, texts_.rewarded, std::to_string(reward.amount), reward.type});
  }
  // The 0.5 s delay ends before the flag falls, so the callback is used before another
  // ShowRewardedVideo can clear the list.
  Invoke("GiveReward", 0.5f, [this] { GiveReward(); });
  DisableAdsShowingLater();
}

// Kinds other than Rewarded use the rewarded interstitial's list. The interstitial timer restarts
// first, so a timed interstitial doesn't follow directly on the reward.
void AdmobFullScreenUnit::GiveReward() {
  AdsManager* m = AdsManager::Current();
  if (!m) return;
  auto& list = kind_ == services::AdKind::Rewarded ? m->RewardedVideoCallBack : m->RewardedIntersititialCallBack;
  m->ResetAdTimer();
  Report("ad_reward", 0, 0, Placement());
  try {
    // The callbacks move to a local vector before they run. One that asks for another rewarded ad
    // then changes the emptied list, not the one being walked.
    auto callbacks = std::move(list);
    list.clear();
    for (auto& cb : callbacks) {
      // Calling an empty std::function would throw and cut off the callbacks after it.
      if (cb) cb();
    }
  } catch (const std::exception& e) {
    // Callbacks after the throwing one are not run, and what was queued meanwhile is dropped.
    list.clear();
    SendErrorEvent(runtime(), std::string(texts_.rewardError) + e.what());
  }
}

// The last two texts can be null because no reward event is connected for this kind.
AdmobIntersititialScript::AdmobIntersititialScript()
    : AdmobFullScreenUnit(AdFormat::Interstitial, "AdmobIntersititialScript", services::AdKind::Interstitial,
                          {"Admob Intersitial", "Admob Intersitial is not ready", "Admob Interstitial Loaded event received",
                           "Admob Interstitial Low Failed To Load", "Admob Interstitial Closed event received",
                           "Admob Interstitial Failed To Opened event received", nullptr, nullptr}) {}
// Read when an event is reported, so it yields the manager's placement at that moment. The manager
// therefore stores the placement before it shows the ad.
std::string AdmobIntersititialScript::Placement() const {
  auto* m = AdsManager::Current();
  return m ? m->InterstitialPlacement : "";
}

AdmobRewardedVideoScript::AdmobRewardedVideoScript()
    : AdmobFullScreenUnit(AdFormat::Rewarded, "AdmobRewardedVideoScript", services::AdKind::Rewarded,
                          {"Admob Rewarded Video", "Admob Rewarded Video is not ready",
                           "Admob Rewarded Video Loaded event received",
                           "Admob Rewarded Video Low FailedToLoad event received with message",
                           "Admob Rewarded Video Closed event received", nullptr,
                           "Admob Rewarded Video Rewarded event received for ", "GiveReward_Admob : "}) {}
std::string AdmobRewardedVideoScript::Placement() const {
  auto* m = AdsManager::Current();
  return m ? m->RewardedVideoPlacement : "";
}

// The "not ready" text is null because this unit's own Show has no such entry.
AdmobRewardedInterstitialScript::AdmobRewardedInterstitialScript()
    : AdmobFullScreenUnit(AdFormat::RewardedIntersititial, "AdmobRewardedInterstitialScript",
                          services::AdKind::RewardedInterstitial,
                          {"Admob rewarded interstitial", nullptr, "Admob Rewarded Interstitial Video Loaded event received",
                           "Admob Rewarded Interstitial FailedToLoad event received with message",
                           "Admob Rewarded Interstitial Closed event received",
                           "Admob Rewarded Interstitial Open Failed event received",
                           "Admob Rewarded Interstitial Rewarded event received for ", "GiveRewardInterstitial_Admob : "}) {}
std::string AdmobRewardedInterstitialScript::Placement() const {
  auto* m = AdsManager::Current();
  return m ? m->RewardedIntersititialPlacement : "";
}

// The review and device checks are made by AdsManager::ShowRewardedInterstitial before it gets
// here.
void AdmobRewardedInterstitialScript::Show() {
  // No gate of its own, and silent when it refuses.
  if (!ad_ || !Sdk().CanShow(ad_) || AdsManager::IsAdShowing) return;
  AdsManager::IsAdShowing = true;
  Print::Message({Print::adcall, texts_.shown, "True"});
  ShowHeld();
}

AdmobAppOpenScript::AdmobAppOpenScript()
    : AdmobFullScreenUnit(AdFormat::AppOpen, "AdmobAppOpenScript", services::AdKind::AppOpen,
                          {"Admob AppOpen shown", "Admob AppOpen not available", "Admob AppOpen Loaded",
                           "Admob AppOpen error is not null", "Admob AppOpen Closed", "Admob AppOpen Failed to present the ad",
                           nullptr, nullptr}) {}

// Repeats the base class's check so that the "Starting" entry isn't printed for a request that
// won't be made.
void AdmobAppOpenScript::Load() {
  if (!AdmobIsInitialized()) return;
  Print::Message({Print::adcall, "Admob AppOpen Starting loading appopen ad"});
  AdmobFullScreenUnit::Load();
}

// Wall-clock time also counts the hours the app spends suspended, which matter for the ad's age.
void AdmobAppOpenScript::OnLoadedHeld() { loadTime = services::ServiceHub::Of(runtime()).WallClock(); }

// The limit is 14400 s and is exclusive: an ad loaded at 1000 is available at 15399 but not at
// 15400.
bool AdmobAppOpenScript::IsAdAvailable() {
  return ad_ != 0 && services::ServiceHub::Of(runtime()).WallClock() - loadTime < kMaxAgeSeconds;
}

// Leaves the review and device checks to AdsManager::ShowAppOpen; here age and the showing flag
// decide.
void AdmobAppOpenScript::Show() {
  bool available = IsAdAvailable();
  if (!available || AdsManager::IsAdShowing) {
    Print::Message({Print::adcall, "Admob AppOpen not available", "IsAdAvailable", Print::Bool(available), "isShowingAd",
                    Print::Bool(AdsManager::IsAdShowing)});
    return;
  }
  Print::Message({Print::adcall, "Admob AppOpen shown"});
  AdsManager::IsAdShowing = true;
  try {
    ShowHeld();
  } catch (const std::exception& e) {
    // ShowHeld has already lowered the flag when the exception arrives, so reporting it is enough.
    // It goes no further than this unit.
    SendErrorEvent(runtime(), std::string("Error On ShowOpenAd: ") + e.what());
  }
}

// The four units are registered by class name and describe no fields here.
static engine::Registration<AdmobIntersititialScript> regInter("AdmobIntersititialScript", [](auto&) {});
static engine::Registration<AdmobRewardedVideoScript> regVideo("AdmobRewardedVideoScript", [](auto&) {});
static engine::Registration<AdmobRewardedInterstitialScript> admobRewardedInterstitialScriptReg("AdmobRewardedInterstitialScript", [](auto&) {});
static engine::Registration<AdmobAppOpenScript> regOpen("AdmobAppOpenScript", [](auto&) {});

}  // namespace TarnwickMediation
