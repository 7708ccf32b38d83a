/*
 * Plays an ad network with simulated delays, fills and payments. Load puts a filled ad into held_;
 * Show takes it out and makes it the one showing ad, and CloseShowing ends that and reports the
 * reward. Banners stay in held_ while placed. The profile in the settings selects the failures to
 * act out. Answers go through Post, and mutex_ guards the shared state but is released before a
 * caller's callback runs, so callbacks may call back in.
 */
#include "services/ad_sdk_stand_in.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace services {

const char* AdErrorName(int code) {
  switch (code) {
    case kAdErrorInternal: return "INTERNAL_ERROR";
    case kAdErrorNoFill: return "NO_FILL";
    case kAdErrorShowFailed: return "AD_DISPLAY_FAILED";
    default: return "UNSPECIFIED";
  }
}

// Every answer comes at least this long after its call: on a virtual clock it
// then runs at the next frame's clock step, never while the frame that asked
// is still running, so a headless run replays frame for frame.
constexpr double kSoonest = 0.001;

void AdSdkStandIn::Post(double delay, std::function<void()> job) { thread_.Post(std::max(delay, kSoonest), std::move(job)); }

AdSdkStandIn::AdSdkStandIn(std::string name, std::string network, AdsSettings settings, ServiceClock& clock,
                           uint64_t seed)
    : name_(std::move(name)), network_(std::move(network)), settings_(std::move(settings)), clock_(clock), random_(seed), thread_(name_, clock) {}

double AdSdkStandIn::NextLatency() {
  // Returns before drawing, so this profile uses up no random value here.
  if (settings_.profile == AdsProfile::Slow) return settings_.slowSeconds;
  std::lock_guard lock(mutex_);
  return settings_.latency.min + (settings_.latency.max - settings_.latency.min) * random_.Value();
}

bool AdSdkStandIn::NextFills() {
  if (settings_.profile == AdsProfile::NoFill) return false;
  std::lock_guard lock(mutex_);
  // Drawn even when the rate is 1 or more, so changing the rate does not shift the random values
  // that later calls get.
  float draw = random_.Value();
  return settings_.fillRate >= 1 || draw < settings_.fillRate;
}

PaidValue AdSdkStandIn::NextPaid(AdKind kind) {
  // Rough eCPMs per format, in micros for one impression.
  double base = kind == AdKind::Rewarded || kind == AdKind::RewardedInterstitial ? 12000
                : kind == AdKind::Interstitial || kind == AdKind::AppOpen   ? 8000
                                                                              : 600;
  std::lock_guard lock(mutex_);
  PaidValue v;
  // Scales the base by the draw plus a half: a rewarded ad with a draw of 0.25 pays 12000 * 0.75 =
  // 9000 micros.
  v.valueMicros = static_cast<int64_t>(base * (0.5 + random_.Value()));
  v.networkName = network_;
  return v;
}

void AdSdkStandIn::Initialize(std::function<void()> done) { Post(NextLatency(), std::move(done)); }

void AdSdkStandIn::Load(AdKind kind, const std::string& unitId,
                        std::function<void(uint64_t, const AdError&)> done) {
  {
    std::lock_guard lock(mutex_);
    // Counted before the profile is looked at, so lost requests count too.
    ++loads_;
  }
  if (settings_.profile == AdsProfile::NeverAnswers) return;  // the request is lost
  // Latency and fill are drawn during the call, not in the posted job, so the random sequence
  // follows the order of the requests and not that of the answers.
  double latency = NextLatency();
  bool fills = NextFills();
  Post(latency, [this, kind, unitId, fills, done = std::move(done)] {
    if (!fills) {
      done(0, AdError{kAdErrorNoFill, "No fill.", "{\"unit\": \"" + unitId + "\"}"});
      return;
    }
    uint64_t ad;
    {
      std::lock_guard lock(mutex_);
      // Ids are handed out under the lock and not reused; callers take an id of 0 as a failed
      // load.
      ad = nextAd_++;
      held_[ad] = Held{kind, unitId};
    }
    done(ad, AdError{});
  });
}

// Seconds, doubling up to a cap: 1 failure gives 2, 2 give 4, 6 give 64, and 7 still give 64.
double AdSdkStandIn::BannerRetryDelay(int failures) { return std::pow(2.0, std::min(6, failures)); }

void AdSdkStandIn::LoadBanner(AdKind kind, const std::string& unitId, std::function<void(uint64_t, const AdError&)> done) {
  KeepLoading(kind, unitId, std::move(done), 0);
}

void AdSdkStandIn::KeepLoading(AdKind kind, std::string unitId, std::function<void(uint64_t, const AdError&)> done,
                               int failures) {
  Load(kind, unitId, [this, kind, unitId, done, failures](uint64_t ad, const AdError& error) {
    if (ad) {
      done(ad, error);
      return;
    }
    AdError e = error;
    e.retryIn = BannerRetryDelay(failures + 1);
    // Retries go on until a load fills. The first failure arrives with failures at 0 and waits
    // BannerRetryDelay(1) = 2 seconds, the next waits 4. The caller hears of every failure, with
    // the wait in retryIn.
    Post(e.retryIn, [this, kind, unitId, done, failures] { KeepLoading(kind, unitId, done, failures + 1); });
    done(0, e);
  });
}

bool AdSdkStandIn::CanShow(uint64_t ad) const {
  std::lock_guard lock(mutex_);
  return held_.count(ad) > 0;
}

uint64_t AdSdkStandIn::ReadyAd(const std::string& unitId) const {
  std::lock_guard lock(mutex_);
  // Ids rise, so walking from the back finds the newest ad held for the unit.
  for (auto it = held_.rbegin(); it != held_.rend(); ++it) {
    if (it->second.unitId == unitId) return it->first;
  }
  return 0;
}

void AdSdkStandIn::Show(uint64_t ad, FullScreenEvents events) {
  // Thrown before any state changes, so the ad stays held.
  if (settings_.profile == AdsProfile::ThrowsOnShow) {
    throw std::runtime_error(name_ + ": the ad could not be presented (internal error)");
  }
  AdKind kind;
  std::string unitId;
  {
    std::lock_guard lock(mutex_);
    auto it = held_.find(ad);
    if (it == held_.end() || showing_) {
      // The refusal is posted, so the caller never gets it from inside Show. An ad refused because
      // another is showing stays held and can be shown later.
      Post(0, [events] {
        if (events.failedToShow) events.failedToShow(AdError{kAdErrorShowFailed, "The ad is not ready or another ad is showing.", ""});
      });
      return;
    }
    kind = it->second.kind;
    unitId = it->second.unitId;
    // The ad is spent from here on, even when the profile then makes the show fail.
    held_.erase(it);
  }
  if (settings_.profile == AdsProfile::FailsToShow) {
    Post(0.1, [events] {
      if (events.failedToShow) events.failedToShow(AdError{kAdErrorShowFailed, "The ad failed to show.", ""});
    });
    return;
  }
  // NextPaid takes mutex_ itself, so it is called between the locked blocks.
  PaidValue paid = NextPaid(kind);
  bool rewarded = kind == AdKind::Rewarded || kind == AdKind::RewardedInterstitial;
  bool closesByItself;
  {
    std::lock_guard lock(mutex_);
    showing_ = ShowingAd{ad, kind, unitId, clock_.Now(), settings_.fullScreenSeconds, rewarded};
    showingEvents_ = events;
    closesByItself = closesByItself_;
  }
  // One job for both, so opened comes before paid.
  Post(0, [events, paid] {
    if (events.opened) events.opened();
    if (events.paid) events.paid(paid);
  });
  if (closesByItself) {
    Post(settings_.fullScreenSeconds, [this, ad] {
      bool same;
      {
        std::lock_guard lock(mutex_);
        // The ad may have been closed early and another opened since; without the id test this old
        // timer would close the newer ad.
        same = showing_ && showing_->ad == ad;
      }
      if (same) CloseShowing();
    });
  }
}

void AdSdkStandIn::CloseShowing() {
  ShowingAd shown;
  FullScreenEvents events;
  {
    std::lock_guard lock(mutex_);
    // A second close finds nothing showing and returns, so closed is reported once for each ad.
    if (!showing_) return;
    shown = *showing_;
    events = std::move(showingEvents_);
    showing_.reset();
    showingEvents_ = {};
  }
  // The small allowance absorbs rounding in the clock's sums, so an ad closed by its own timer
  // counts as watched. With a length of 5 seconds, closing at 4.9 earns nothing.
  bool watched = clock_.Now() - shown.shownAt >= shown.seconds - 1e-9;
  Post(0, [events, watched, rewarded = shown.rewarded] {
    // The reward goes out before closed, so a caller that settles up on closing already has it.
    if (rewarded && watched && events.rewarded) events.rewarded(AdReward{});
    if (events.closed) events.closed();
  });
}

std::optional<ShowingAd> AdSdkStandIn::Showing() const {
  std::lock_guard lock(mutex_);
  return showing_;
}

void AdSdkStandIn::SetClosesByItself(bool on) {
  std::lock_guard lock(mutex_);
  closesByItself_ = on;
}

void AdSdkStandIn::Destroy(uint64_t ad) {
  std::lock_guard lock(mutex_);
  // Drops the ad and its placement; RemoveBanner drops only the placement, so that ad can be
  // placed again.
  held_.erase(ad);
  std::erase_if(banners_, [ad](const BannerPlacement& b) { return b.ad == ad; });
}

void AdSdkStandIn::Place(BannerPlacement p, std::function<void(const PaidValue&)> paid) {
  bool payNow = false;
  {
    std::lock_guard lock(mutex_);
    auto it = held_.find(p.ad);
    // An ad that is not held is neither placed nor paid, and the caller gets no answer.
    if (it == held_.end()) return;
    p.kind = it->second.kind;
    p.unitId = it->second.unitId;
    // Placing an ad again moves it, so each ad has at most one placement.
    std::erase_if(banners_, [&](const BannerPlacement& b) { return b.ad == p.ad; });
    banners_.push_back(p);
    // An ad pays on its first placement only. The mark is set even when no callback was given, so
    // a later placement with one does not pay either.
    payNow = !it->second.paidOut;
    it->second.paidOut = true;
  }
  if (payNow && paid) {
    PaidValue v = NextPaid(p.kind);
    Post(0, [paid, v] { paid(v); });
  }
}

void AdSdkStandIn::PlaceBanner(uint64_t ad, int anchor, std::function<void(const PaidValue&)> paid) {
  BannerPlacement p;
  p.ad = ad;
  p.anchor = anchor;
  Place(p, std::move(paid));
}

void AdSdkStandIn::PlaceBannerAt(uint64_t ad, float x, float y, std::function<void(const PaidValue&)> paid) {
  BannerPlacement p;
  p.ad = ad;
  p.x = x;
  p.y = y;
  Place(p, std::move(paid));
}

void AdSdkStandIn::RemoveBanner(uint64_t ad) {
  std::lock_guard lock(mutex_);
  std::erase_if(banners_, [ad](const BannerPlacement& b) { return b.ad == ad; });
}

std::vector<BannerPlacement> AdSdkStandIn::Banners() const {
  std::lock_guard lock(mutex_);
  // Returns a copy made under the lock, so later placements do not change what the caller holds.
  return banners_;
}

int AdSdkStandIn::loadsAsked() const {
  std::lock_guard lock(mutex_);
  return loads_;
}

void AdSdkStandIn::SetHasUserConsent(bool consent) {
  std::lock_guard lock(mutex_);
  hasUserConsent_ = consent;
}

bool AdSdkStandIn::HasUserConsent() const {
  std::lock_guard lock(mutex_);
  return hasUserConsent_;
}

}  // namespace services
