#pragma once
// Our ad SDK: one class serves both the ad network and the mediation source,
// each with its own thread and seed. Initialisation and loads answer on the
// SDK's thread after a seeded latency; a load fills by the fill rate or fails
// with an error code; a shown full-screen ad opens, pays, runs its countdown
// and closes (a rewarded one grants its reward only when watched to the end);
// banners are placed at an anchored or a fixed position and pay once per load.
// The QA profile of the settings bends all of that (see AdsProfile).
//
// Every callback runs on the SDK's thread: the caller hands its work on to
// the main thread (ThreadDispatcher). The queries are safe from any thread.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/random.h"
#include "services/service_thread.h"
#include "services/services_settings.h"

namespace services {

enum class AdKind { AppOpen, Banner, SquareBanner, Interstitial, Rewarded, RewardedInterstitial };

struct AdError {
  int code = 0;
  std::string message;
  std::string responseInfo;
  double retryIn = 0;  // a banner the SDK keeps loaded: seconds until it tries again
};
// Error codes of the stand-in.
constexpr int kAdErrorInternal = 0;
constexpr int kAdErrorNoFill = 3;
constexpr int kAdErrorShowFailed = 4;
const char* AdErrorName(int code);

struct PaidValue {
  int64_t valueMicros = 0;  // revenue in millionths of the currency unit
  std::string currencyCode = "USD";
  int precision = 1;  // 0 unknown, 1 estimated, 2 publisher provided, 3 precise
  std::string networkName;  // the network that served the ad
};

// The mediation SDK's ad information that comes with a paid impression.
struct AdInfo {
  double Revenue = 0;  // US dollars
  std::string NetworkName;
  std::string AdUnitIdentifier;
  std::string AdFormat;  // the SDK's format label: "BANNER", "MREC", "INTER", "REWARDED", "APPOPEN"
};

struct AdReward {
  double amount = 1;
  std::string type = "Reward";
};

// What a full-screen ad tells its caller, each on the SDK's thread.
struct FullScreenEvents {
  std::function<void()> opened;
  std::function<void(const AdError&)> failedToShow;
  std::function<void(const PaidValue&)> paid;
  std::function<void(const AdReward&)> rewarded;  // rewarded kinds only
  std::function<void()> closed;
};

// The full-screen ad on screen, for an overlay to draw.
struct ShowingAd {
  uint64_t ad = 0;
  AdKind kind = AdKind::Interstitial;
  std::string unitId;
  double shownAt = 0;  // service clock
  double seconds = 0;  // countdown length
  bool rewarded = false;
};

// A banner on screen: anchored (anchor >= 0, the caller's own numbering) or at (x, y).
struct BannerPlacement {
  uint64_t ad = 0;
  AdKind kind = AdKind::Banner;
  std::string unitId;
  int anchor = -1;
  float x = 0, y = 0;
};

class AdSdkStandIn {
 public:
  // network: the name its paid impressions give as the serving network.
  AdSdkStandIn(std::string name, std::string network, AdsSettings settings, ServiceClock& clock, uint64_t seed);

  void Initialize(std::function<void()> done);
  // done(ad, error): ad is 0 when the load failed.
  void Load(AdKind kind, const std::string& unitId, std::function<void(uint64_t ad, const AdError& error)> done);
  // A banner the SDK keeps loaded by itself (the mediation source's): after a
  // failed load it tries again 2, 4, ... 64 s later; done hears every answer.
  void LoadBanner(AdKind kind, const std::string& unitId, std::function<void(uint64_t ad, const AdError& error)> done);
  static double BannerRetryDelay(int failures);
  bool CanShow(uint64_t ad) const;
  // The newest held ad of a unit, or 0 (the mediation source asks by unit id).
  uint64_t ReadyAd(const std::string& unitId) const;
  // Shows a held full-screen ad; the ad is used up. Throws under "throws-on-show".
  void Show(uint64_t ad, FullScreenEvents events);
  void Destroy(uint64_t ad);
  // The player closes the showing ad (the overlay's button); the reward is
  // granted only when the countdown has run out. Headless runs close by themselves.
  void CloseShowing();
  std::optional<ShowingAd> Showing() const;
  // Whether a shown ad closes by itself at the end of its countdown (headless).
  void SetClosesByItself(bool on);

  // Banners: a loaded banner ad is placed and removed; paid reports its revenue once it is first shown.
  void PlaceBanner(uint64_t ad, int anchor, std::function<void(const PaidValue&)> paid);
  void PlaceBannerAt(uint64_t ad, float x, float y, std::function<void(const PaidValue&)> paid);
  void RemoveBanner(uint64_t ad);
  std::vector<BannerPlacement> Banners() const;

  const AdsSettings& settings() const { return settings_; }
  int loadsAsked() const;
  // The user's consent to personalised ads, as the mediation SDK is told it.
  void SetHasUserConsent(bool consent);
  bool HasUserConsent() const;

 private:
  struct Held {
    AdKind kind;
    std::string unitId;
    bool paidOut = false;
  };
  void Post(double delay, std::function<void()> job);
  void KeepLoading(AdKind kind, std::string unitId, std::function<void(uint64_t, const AdError&)> done, int failures);
  double NextLatency();
  bool NextFills();
  PaidValue NextPaid(AdKind kind);
  void Place(BannerPlacement p, std::function<void(const PaidValue&)> paid);

  std::string name_;
  std::string network_;
  AdsSettings settings_;
  ServiceClock& clock_;
  mutable std::mutex mutex_;  // guards what follows
  engine::RandomSource random_;
  uint64_t nextAd_ = 1;
  std::map<uint64_t, Held> held_;
  std::optional<ShowingAd> showing_;
  FullScreenEvents showingEvents_;
  bool closesByItself_ = true;
  std::vector<BannerPlacement> banners_;
  int loads_ = 0;
  bool hasUserConsent_ = false;
  ServiceThread thread_;  // last: stops before the state above goes
};

}  // namespace services
