/*
 * Loads, places and removes banners for two ad sources, each in a simple and a square form chosen
 * by square_. Load sends a request whose callback stores the ad's handle in ad_; Show places that
 * handle and Hide takes it off the screen. The Admob units drop their old view at each load and
 * schedule a retry after a failure, while the Max units send one request and follow the SDK's
 * later answers. Showing() is a flag held per class, not per object, and it stops a second
 * placement until the banner is hidden.
 */
#include "mediation/banner_units.h"

#include "engine/component_registry.h"
#include "mediation/ads_manager.h"
#include "mediation/error_event.h"
#include "mediation/plugins_initializer_script.h"
#include "mediation/print.h"
#include "mediation/sdk_manager.h"

namespace TarnwickMediation {

namespace {
bool Initialized(AdsType source) {
  // Without start-up state the answer is false, so a Load made too early sends no request.
  auto* p = AdsManager::Plugins();
  return p && (source == AdsType::Admob ? p->AdmobIsInitialized : p->MaxMediationIsInitialized);
}
// The fixed position the ads manager asks for, if any.
const std::pair<float, float>* FixedPosition(bool square) {
  // Null tells the caller to use the anchored position. Otherwise the pointer leads into the ads
  // manager itself, so it is for use at once and not for keeping.
  AdsManager* m = AdsManager::Current();
  if (!m) return nullptr;
  if (square) return m->UseSqaureBannerFixPosition ? &m->SqaureBannerPosition : nullptr;
  return m->UseSimpleBannerFixedPosition ? &m->SimpleBannerPosition : nullptr;
}
}  // namespace

AdmobBannerUnit::AdmobBannerUnit(bool square)
    : AdUnit(AdsType::Admob, square ? AdFormat::SqaureBanner : AdFormat::Banner,
             square ? "AdmobSqaureBannerScript" : "AdmobBannerScript"),
      square_(square) {}

void AdmobBannerUnit::Load() {
  if (!Initialized(AdsType::Admob)) return;
  // This must come before view_ is set, because Destroy clears view_, ad_ and the showing flag.
  Destroy();
  view_ = true;  // the new view exists, hidden, while its ad loads
  ReportRequest();
  Sdk().Load(square_ ? services::AdKind::SquareBanner : services::AdKind::Banner, ADID,
             OnMain<uint64_t, const services::AdError&>([this](uint64_t ad, const services::AdError& e) {
               callbackreceived = true;
               // A non-zero handle means the ad loaded; 0 means failure, with the details in e.
               if (ad) {
                 ad_ = ad;
                 Print::Message({Print::servercallback,
                                 square_ ? "Admob Sqaure Banner Loaded event received" : "Admob Banner Loaded event received"});
                 Report("ad_loaded");
                 // A Show made while the ad was still loading is undone here, so the banner
                 // appears only when Show is called again after the loaded event.
                 HideOnLoadedCallback();
                 return;
               }
               // The delay until the next try comes back from the scheduling call, so that the
               // failure report can carry it.
               double delay = RetryLater(RetryAttempt);
               Print::Message(std::vector<std::string>{
                   Print::servercallback, square_ ? "Admob Sqaure Banner Low Failed To Load" : "Admob Banner Low Failed To Load",
                   e.message, "Response", e.responseInfo, "Code", std::to_string(e.code)});
               Report("ad_failed", e.code, delay);
             }));
}

// Unlike Hide, this does not look at the showing flag first: the newly loaded ad is removed from
// the screen in either case. The flag is cleared before the SDK call, so it is false even when
// that call throws.
void AdmobBannerUnit::HideOnLoadedCallback() {
  Showing() = false;
  try {
    Sdk().RemoveBanner(ad_);
  } catch (const std::exception& ex) {
    SendErrorEvent(runtime(), std::string(square_ ? "Error On HideSquareBanner: " : "Error On HideBanner: ") + ex.what());
  }
}

void AdmobBannerUnit::Show(int adPosition) {
  if (AdsManager::IsReviewboolEnabled() || !AdsManager::IsDeviceValid() || !view_) return;
  // A banner already on screen is not moved by a second Show; call Hide first to change its
  // position.
  if (Showing()) {
    Print::Message({Print::adcall, square_ ? "Admob Sqaure Banner is not ready" : "Admob Banner is not ready"});
    return;
  }
  try {
    Showing() = true;
    adposition = adPosition;
    auto paid = OnMain<const services::PaidValue&>([this](const services::PaidValue& v) { ReportRevenue(v); });
    if (auto* fixed = FixedPosition(square_)) {
      // The casts to int drop the fraction towards zero: 10.7 becomes 10 and -3.9 becomes -3.
      Sdk().PlaceBannerAt(ad_, static_cast<float>(static_cast<int>(fixed->first)),
                          static_cast<float>(static_cast<int>(fixed->second)), paid);
    } else {
      Sdk().PlaceBanner(ad_, adPosition, paid);
    }
    Report("ad_shown");
    Print::Message({Print::adcall, square_ ? "Admob Square Banner" : "Admob Banner", Print::Bool(square_ ? view_ : callbackreceived),
                    "Position", std::to_string(adPosition)});
  } catch (const std::exception& ex) {
    SendErrorEvent(runtime(), std::string(square_ ? "Error On ShowSquareBanner: " : "Error On ShowBanner: ") + ex.what());
  }
}

// Takes the banner off the screen but keeps view_ and ad_, so a later Show can place the same ad
// without a new Load.
void AdmobBannerUnit::Hide() {
  if (!view_ || !Showing()) return;
  Showing() = false;
  try {
    Sdk().RemoveBanner(ad_);
  } catch (const std::exception& ex) {
    SendErrorEvent(runtime(), std::string(square_ ? "Error On HideSquareBanner: " : "Error On HideBanner: ") + ex.what());
  }
}

void AdmobBannerUnit::Destroy() {
  // A handle of 0 means no ad has loaded yet, so there is nothing for the SDK to destroy.
  if (ad_) Sdk().Destroy(ad_);
  ad_ = 0;
  view_ = false;
  Showing() = false;
}

MaxBannerUnit::MaxBannerUnit(bool square)
    : AdUnit(AdsType::Mediation, square ? AdFormat::SqaureBanner : AdFormat::Banner,
             square ? "MaxSqaureBannerScript" : "MaxBannerScript"),
      square_(square) {}

// The first allowed call sends the request; later calls only hide the banner. The square form also
// waits until an SDKManager exists.
void MaxBannerUnit::Load() {
  bool allowed = Initialized(AdsType::Mediation) && (!square_ || SDKManager::Instance);
  if (allowed && !created_) {
    // Set before the request and not cleared on failure, so a Load repeated while the answer is
    // pending cannot ask for a second banner.
    created_ = true;
    ReportRequest();
    // The SDK keeps the banner loaded: it tries again by itself after a failure.
    Sdk().LoadBanner(square_ ? services::AdKind::SquareBanner : services::AdKind::Banner, ADID,
                     OnMain<uint64_t, const services::AdError&>([this](uint64_t ad, const services::AdError& e) {
                       // HookCallBacks has to run before the SDK answers. An answer that comes
                       // earlier is dropped whole, so isloaded stays false and Show does nothing.
                       if (!hooked_) return;
                       callbackreceived = true;
                       // Follows the latest answer: a success, then a failure, leaves this false
                       // with the old ad_ kept, and Show is refused until the next success.
                       isloaded = ad != 0;
                       if (ad) {
                         ad_ = ad;
                         Print::Message({Print::servercallback, square_ ? "MAX SqaureBanner ad loaded" : "MAX Banner ad loaded"});
                         Report("ad_loaded");
                       } else {
                         Print::Message({Print::servercallback,
                                         square_ ? "MAX SqaureBanner ad failed to load with error code"
                                                 : "MAX Banner failed to load with error code: ",
                                         services::AdErrorName(e.code)});
                         Report("ad_failed", e.code, e.retryIn);
                       }
                     }));
  }
  // Outside the condition on purpose of state: each Load ends with the banner hidden, even when no
  // request was sent.
  Hide();
}

void MaxBannerUnit::Show(int bannerPosition) {
  if (Showing() || !isloaded) return;
  Showing() = true;
  auto paid = OnMain<const services::PaidValue&>([this](const services::PaidValue& v) { ReportRevenue(v); });
  if (auto* fixed = FixedPosition(square_)) {
    Sdk().PlaceBannerAt(ad_, fixed->first, fixed->second, paid);
  } else {
    Sdk().PlaceBanner(ad_, bannerPosition, paid);
  }
  Report("ad_shown");
  Print::Message({Print::adcall, square_ ? "MAX SqaureBanner" : "MAX Banner", Print::Bool(isloaded), "Position",
                  std::to_string(bannerPosition)});
}

void MaxBannerUnit::Hide() {
  if (!Showing()) return;
  Showing() = false;
  Sdk().RemoveBanner(ad_);
}

// Only the four concrete classes are registered; their bases leave Showing() pure virtual and
// cannot be created.
static engine::Registration<AdmobBannerScript> regA("AdmobBannerScript", [](auto&) {});
static engine::Registration<AdmobSqaureBannerScript> regAs("AdmobSqaureBannerScript", [](auto&) {});
static engine::Registration<MaxBannerScript> regM("MaxBannerScript", [](auto&) {});
static engine::Registration<MaxSqaureBannerScript> regMs("MaxSqaureBannerScript", [](auto&) {});

}  // namespace TarnwickMediation
