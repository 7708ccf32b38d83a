#pragma once
// What the eleven ad unit controllers share: their SDK, the hand-over of SDK
// callbacks to the main thread, the capped exponential retry of failed loads,
// the delayed clearing of the full-screen flag and their reports (the verbose
// log and the ad event channel). Each controller owns one unit id of one
// format in one source. Main thread, except the callbacks made by OnMain,
// which any thread may call.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/component.h"
#include "mediation/ad_event.h"
#include "mediation/ads_types.h"
#include "mediation/thread_dispatcher.h"
#include "services/ad_sdk_stand_in.h"

namespace TarnwickMediation {

class AdUnit : public engine::Component {
 public:
  std::string ADID;

  virtual void Load() = 0;
  virtual bool IsLoaded() = 0;
  // Sets AdsManager::IsAdShowing to false (full-screen units, 1 s after a showing ends).
  void DisableAdsShowingBool();

  // The retry delay after the n-th failed load in a row: 2, 4, ... 64 s.
  static double RetryDelay(int attempt);

 protected:
  AdUnit(AdsType source, AdFormat format, const char* unitName) : source_(source), format_(format), unitName_(unitName) {}

  services::AdSdkStandIn& Sdk();
  // A callable for the SDK's thread: it queues fn for the main thread, where
  // fn runs only while this unit is alive.
  template <class... Args>
  std::function<void(Args...)> OnMain(std::type_identity_t<std::function<void(Args...)>> fn) {
    auto queue = ThreadDispatcher::Queue();
    auto self = ref<AdUnit>();
    return [queue, self, fn](Args... args) {
      queue->Enqueue([self, fn, args...] {
        if (self) fn(args...);
      });
    };
  }
  std::function<void()> OnMain(std::function<void()> fn) { return OnMain<>(std::move(fn)); }
  // Counts a failed load and invokes Load after the back-off delay; returns the delay.
  double RetryLater(int& attempt);
  void DisableAdsShowingLater();
  // A report on the ad event channel (and trace).
  void Report(const char* ev, int code = 0, double retryIn = 0, const std::string& placement = {});
  void ReportRevenue(const services::PaidValue& paid, const std::string& placement = {});
  void ReportRequest() { Report("ad_request"); }

  AdsType source_;
  AdFormat format_;
  const char* unitName_;
};

}  // namespace TarnwickMediation
