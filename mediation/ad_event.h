#pragma once
// What the ad units tell the rest of the game: each load request, answer,
// show, close, reward and paid impression, published on the runtime's event
// channel (revenue reaches analytics this way) and written to the trace of a
// headless run as ad_request, ad_loaded, ad_failed, ad_shown, ad_closed,
// ad_reward and ad_revenue. Main thread.
#include <cstdint>
#include <string>

#include "mediation/ads_types.h"

namespace engine {
class Runtime;
}

namespace TarnwickMediation {

struct AdEvent {
  std::string ev;  // "ad_request", "ad_loaded", ...
  std::string unit;  // the unit's class name
  AdsType source = AdsType::Admob;
  AdFormat format = AdFormat::Interstitial;
  std::string adUnitId;
  int code = 0;  // ad_failed: the SDK's error code
  double retryIn = 0;  // ad_failed: seconds to the next load, 0 for none
  int64_t valueMicros = 0;  // ad_revenue
  std::string currency;
  std::string network;  // ad_revenue: the network that served the ad
  int precision = 0;
  std::string placement;
};

void PublishAdEvent(engine::Runtime& rt, const AdEvent& event);

}  // namespace TarnwickMediation
