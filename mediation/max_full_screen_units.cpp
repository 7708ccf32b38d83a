/*
 * Carries a full-screen ad through its cycle: Load asks the SDK for an ad under ADID, Show
 * presents the ready one, and closing or a failed display loads the next. The shared base holds
 * this flow; subclasses supply the texts, the placement and the conditions for loading.
 * SetsShowingFlag separates the units that raise AdsManager::IsAdShowing and report revenue from
 * the one that does neither. A reward runs through the rewarded event, a short delay and then the
 * callbacks waiting in AdsManager.
 */
#include "mediation/max_full_screen_units.h"

#include "engine/component_registry.h"
#include "engine/log.h"
#include "mediation/ads_manager.h"
#include "mediation/error_event.h"
#include "mediation/plugins_initializer_script.h"
#include "mediation/print.h"
#include "mediation/sdk_manager.h"

namespace TarnwickMediation {

bool MaxFullScreenUnit::LoadAllowed() const {
  auto* p = AdsManager::Plugins();
  return p && p->MaxMediationIsInitialized;
}

void MaxFullScreenUnit::Write(const char* text, const std::string& extra) {
  if (!SetsShowingFlag()) {  // the unwired unit writes to the plain log
    engine::Log::Of(runtime()).Info(std::string(text) + extra);
    return;
  }
  if (extra.empty()) {
    Print::Message({Print::servercallback, text});
  } else {
    Print::Message({Print::servercallback, text, extra});
  }
}

void MaxFullScreenUnit::Load() {
  if (!LoadAllowed()) return;
  ReportRequest();
  Sdk().Load(kind_, ADID, OnMain<uint64_t, const services::AdError&>([this](uint64_t ad, const services::AdError& e) {
    // Before HookCallBacks the answer is ignored altogether: no report, no retry and no change to
    // the counter.
    if (!hooked_) return;
    // Raised for a failure as well: it tells that the SDK answered, not that an ad is ready.
    callbackreceived = true;
    if (ad) {
      Write(texts_.loaded);
      RetryAttempt = 0;
      Report("ad_loaded");
      return;
    }
    Write(texts_.loadFailed, services::AdErrorName(e.code));
    double delay = RetryLater(RetryAttempt);
    Report("ad_failed", e.code, delay);
  }));
}

bool MaxFullScreenUnit::IsLoaded() { return Sdk().ReadyAd(ADID) != 0; }

void MaxFullScreenUnit::Show() {
  uint64_t ad = Sdk().ReadyAd(ADID);
  // Without a ready ad nothing happens: no flag, no report and no new load.
  if (!ad) return;
  Print::Message({Print::adcall, texts_.shown, "True"});
  // Raised before the SDK call, since no event handler below raises it; the closed and failed
  // events hand it to DisableAdsShowingLater.
  if (SetsShowingFlag()) AdsManager::IsAdShowing = true;
  services::FullScreenEvents events;
  events.opened = OnMain([this] { Report("ad_shown", 0, 0, Placement()); });
  events.failedToShow = OnMain<const services::AdError&>([this](const services::AdError& e) {
    Write(texts_.displayFailed, services::AdErrorName(e.code));
    Report("ad_show_failed", e.code, 0, Placement());
    if (SetsShowingFlag()) DisableAdsShowingLater();
    Load();
  });
  events.paid = OnMain<const services::PaidValue&>([this](const services::PaidValue& v) {
    if (!SetsShowingFlag()) return;  // the unwired unit reports no revenue
    ReportRevenue(v, Placement());
  });
  // The rewarded interstitial has a kind of its own, so it gets no reward handler here.
  if (kind_ == services::AdKind::Rewarded) {
    events.rewarded = OnMain<const services::AdReward&>([this](const services::AdReward&) {
      Write(texts_.rewarded);
      DisableAdsShowingLater();
      Invoke("GiveReward", 0.5f, [this] { GiveReward(); });
    });
  }
  events.closed = OnMain([this] {
    Write(texts_.dismissed);
    Report("ad_closed", 0, 0, Placement());
    Load();
    if (SetsShowingFlag()) DisableAdsShowingLater();
  });
  try {
    Sdk().Show(ad, std::move(events));
  } catch (...) {
    // Nothing is on screen: the flag must not outlive the failed call.
    if (SetsShowingFlag()) AdsManager::IsAdShowing = false;
    throw;
  }
}

void MaxFullScreenUnit::GiveReward() {
  AdsManager* m = AdsManager::Current();
  if (!m) return;
  m->ResetAdTimer();
  Report("ad_reward", 0, 0, Placement());
  try {
    // The list is moved out and emptied before the loop, so a callback that adds another does not
    // disturb the iteration. If the second of three throws, the third is not run, the list is
    // cleared and an error event goes out.
    auto callbacks = std::move(m->RewardedVideoCallBack);
    m->RewardedVideoCallBack.clear();
    for (auto& cb : callbacks) {
      if (cb) cb();
    }
  } catch (const std::exception& e) {
    m->RewardedVideoCallBack.clear();
    SendErrorEvent(runtime(), std::string("GiveReward_Max : ") + e.what());
  }
}

// The texts follow the field order of Texts. The last is null because the interstitial's kind gets
// no reward handler, the one place that writes it.
MaxIntersititialScript::MaxIntersititialScript()
    : MaxFullScreenUnit(AdFormat::Interstitial, "MaxIntersititialScript", services::AdKind::Interstitial,
                        {"Max Intersitial", "MAX Interstitial loaded", "MAX Interstitial failed to load with error code",
                         "MAX Interstitial failed to display with error code: ", "MAX Interstitial dismissed", nullptr}) {}
bool MaxIntersititialScript::LoadAllowed() const { return SDKManager::Instance && MaxFullScreenUnit::LoadAllowed(); }
// Read when an event is reported, so it gives the placement the manager holds at that moment.
std::string MaxIntersititialScript::Placement() const {
  auto* m = AdsManager::Current();
  return m ? m->InterstitialPlacement : "";
}

MaxRewardedVideoScript::MaxRewardedVideoScript()
    : MaxFullScreenUnit(AdFormat::Rewarded, "MaxRewardedVideoScript", services::AdKind::Rewarded,
                        {"MAX Rewarded Video is", "MAX Rewarded Video loaded",
                         "MAX Rewarded Video failed to load with error code",
                         "MAX Rewarded Video failed to display with error code", "MAX Rewarded Video dismissed",
                         "MAX Rewarded Video received reward"}) {}
std::string MaxRewardedVideoScript::Placement() const {
  auto* m = AdsManager::Current();
  return m ? m->RewardedVideoPlacement : "";
}

MaxRewardedInterstitialScript::MaxRewardedInterstitialScript()
    : MaxFullScreenUnit(AdFormat::RewardedIntersititial, "MaxRewardedInterstitialScript",
                        services::AdKind::RewardedInterstitial,
                        {"Rewarded interstitial ad displayed", "Rewarded interstitial ad loaded",
                         "Rewarded interstitial ad failed to load with error code: ",
                         "Rewarded interstitial ad failed to display with error code: ",
                         "Rewarded interstitial ad dismissed", "Rewarded interstitial ad received reward"}) {}

static engine::Registration<MaxIntersititialScript> regI("MaxIntersititialScript", [](auto&) {});
static engine::Registration<MaxRewardedVideoScript> regV("MaxRewardedVideoScript", [](auto&) {});
static engine::Registration<MaxRewardedInterstitialScript> maxRewardedInterstitialScriptReg("MaxRewardedInterstitialScript", [](auto&) {});

}  // namespace TarnwickMediation
