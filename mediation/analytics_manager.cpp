/*
 * Sends level, error, consent and paid-impression reports to those back-end components that are
 * present. Ad revenue and errors arrive through the event subscriptions made in Awake, while level
 * and consent reports come in as direct calls. OnPaid turns an ad event into the record its source
 * uses and picks the method for the format, and that method then calls the back-ends. Each
 * back-end reference is tested before use, so an absent one loses only its own share of a report.
 * A level end needs an earlier start, which the latch and currentLevel remember between the two
 * calls.
 */
#include "mediation/analytics_manager.h"

#include "engine/component_registry.h"
#include "engine/event_channel.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "mediation/ad_event.h"
#include "mediation/adjust_event_script.h"
#include "mediation/appmetrica_event_script.h"
#include "mediation/error_event.h"
#include "mediation/firebase_analytics_events_script.h"
#include "mediation/game_analytics_event_script.h"
#include "mediation/gdpr_consent_handler.h"
#include "mediation/plugins_initializer_script.h"
#include "mediation/print.h"
#include "mediation/sdk_manager.h"
#include "services/service_hub.h"

namespace TarnwickMediation {

using Format = AppmetricaAnalytics::AdFormat;

// Any value other than Extras gives "GameData". The text becomes the event name in
// AppmetricaAnalytics::ReportCustomEvent.
const char* AnalyticsTypeName(AnalyticsType type) { return type == AnalyticsType::Extras ? "Extras" : "GameData"; }

// The latch belongs to the runtime, not to one component, and is cleared before the duplicate
// check. Whichever manager wakes, no level counts as open afterwards, and an end without a new
// start is ignored.
void AnalyticsManager::Awake() {
  LevelStartEventIsSent = false;
  // The first manager keeps the instance. A later one destroys its game object and returns before
  // subscribing; otherwise each paid impression and error would be reported twice.
  if (Instance) {
    runtime().Destroy(gameObject());
    return;
  }
  Instance = ref<AnalyticsManager>();
  // The channel can carry other ad events, so the text in ev decides: only "ad_revenue" is a paid
  // impression, and the rest pass without effect.
  engine::Subscribe<AdEvent>(*this, [this](const AdEvent& e) {
    if (e.ev == "ad_revenue") OnPaid(e);
  });
  // Errors published on the channel join the direct calls in one method, so both reach the same
  // back-ends.
  engine::Subscribe<ErrorEvent>(*this, [this](const ErrorEvent& e) { SendErrorsEvent(e.message); });
}

namespace {

// The mediation SDK's name for a format, as its ad information gives it.
const char* MediationFormatLabel(AdFormat format) {
  // The default covers RewardedIntersititial, the one enumerator not listed. OnPaid asks for this
  // label before it looks at the format, so the label is built even for that format, which is then
  // not reported.
  switch (format) {
    case AdFormat::Banner: return "BANNER";
    case AdFormat::SqaureBanner: return "MREC";
    case AdFormat::Interstitial: return "INTER";
    case AdFormat::Rewarded: return "REWARDED";
    case AdFormat::AppOpen: return "APPOPEN";
    default: return "REWARDED_INTER";
  }
}

}  // namespace

void AnalyticsManager::OnPaid(const AdEvent& e) {
  if (e.source == AdsType::Admob) {
    // The value stays in micros here, together with its currency and precision. The receiving side
    // does the conversion, as ReportRevenue_Admob does for app metrics.
    services::PaidValue paid{e.valueMicros, e.currency, e.precision, e.network};
    // Only the interstitial and the two rewarded formats pass the placement on. For app-open and
    // both banners it is dropped here, and app metrics gets an empty one.
    switch (e.format) {
      case AdFormat::AppOpen: return AppOpenAdmobEvent(paid, e.adUnitId);
      case AdFormat::Banner: return BannerAdmobEvent(paid, e.adUnitId);
      case AdFormat::SqaureBanner: return SqaureBannerAdmobEvent(paid, e.adUnitId);
      case AdFormat::Interstitial: return InterstitialAdmobEvent(paid, e.adUnitId, e.placement);
      case AdFormat::Rewarded: return RewardedAdmobEvent(paid, e.adUnitId, e.placement);
      case AdFormat::RewardedIntersititial: return RewardedInterstitialAdmobEvent(paid, e.adUnitId, e.placement);
    }
    // Reached only by a format value outside the enumeration. Without this return such an event
    // would run on into the mediation branch and be converted as that source's revenue.
    return;
  }
  // AdInfo holds revenue in whole currency units, so 12500 micros become 0.0125. The event's
  // currency and precision are not carried over.
  services::AdInfo info{static_cast<double>(e.valueMicros) / 1e6, e.network, e.adUnitId, MediationFormatLabel(e.format)};
  switch (e.format) {
    case AdFormat::AppOpen: return AppOpenMaxEvent(info);
    case AdFormat::Banner: return BannerMaxEvent(info);
    case AdFormat::SqaureBanner: return MrecMaxEvent(info);
    case AdFormat::Interstitial: return InterstitialMaxEvent(info, e.placement);
    case AdFormat::Rewarded: return RewardedMaxEvent(info, e.placement);
    case AdFormat::RewardedIntersititial: return;  // the mediation source reports no such revenue
  }
}

// Only stores the two values; nothing is sent until ConsentCallBack. Call this first, or the
// defaults 0 and '\0' are what the back-ends receive.
void AnalyticsManager::SetConsentParameters(int gdpr_region, char personalized_ads) {
  ISGDPRAPPLIES = gdpr_region;
  ISPERSONALIZEDADS = personalized_ads;
}

// Does nothing until the start-up component reports GDPRInitialization. A call that comes too
// early leaves no mark, so a later one can still send the consent.
void AnalyticsManager::ConsentCallBack() {
  auto sdk = SDKManager::Instance;
  if (!sdk || !sdk->pluginsInitializerScript || !sdk->pluginsInitializerScript->GDPRInitialization) return;
  bool sent = GDPRConsentHandler::ConsentWasGatheredAndSent();
  Print::Message({Print::sdk, "ConsentWasGatheredAndSent", sent ? "1" : "0"});
  if (sent) return;
  // Builds a one-character text for the log. std::to_string would print the character's code
  // instead, "49" for '1' in ASCII.
  std::string personalized(1, ISPERSONALIZEDADS);
  if (firebaseAnalyticsEventsScript) firebaseAnalyticsEventsScript->SendFirebaseConsentDetail(ISPERSONALIZEDADS);
  if (adjustEventScript) adjustEventScript->AdjustConsentEvent(std::to_string(ISGDPRAPPLIES), ISPERSONALIZEDADS);
  services::ServiceHub::Of(runtime()).adMediation().SetHasUserConsent(true);
  // Set after the hand-over and regardless of which back-ends were present. From then on the check
  // above ends each call, so the references must be in place before the first successful one.
  GDPRConsentHandler::SetConsentWasGatheredAndSent(true);
  Print::Message({Print::sdk, "Consent Has Been Sent", "ISGDPRAPPLIES", std::to_string(ISGDPRAPPLIES), "ISPERSONALIZEDADS",
                  personalized});
}

// While a level is open a further start is ignored, even with another number, and currentLevel
// keeps the first one.
void AnalyticsManager::SendLevelStart(int levelno, const std::string& Mode) {
  if (LevelStartEventIsSent) return;
  currentLevel = levelno;
  std::string level = "Level_" + std::to_string(currentLevel);
  if (appmetricaEventScript) {
    // Level 7 in mode "Easy" reaches app metrics as {"Easy":{"Level_7":"Start"}} with the switch
    // on, and as {"Level_7":"Start"} with it off. SendLevelEnd nests its parts the same way, so a
    // start and its end share one path.
    if (GameContainsDifferentModes) {
      appmetricaEventScript->DesignEvent(AnalyticsType::GameData, {Mode, level, "Start"});
    } else {
      appmetricaEventScript->DesignEvent(AnalyticsType::GameData, {level, "Start"});
    }
  }
  // Game analytics gets the mode whatever GameContainsDifferentModes says; the switch shapes only
  // the app-metrics event.
  if (gameAnalyticsEventScript) gameAnalyticsEventScript->MissionStart_Game_Analytic_calls(levelno, Mode);
  // Closes the latch even if no back-end was there, so the matching end is still accepted and
  // clears it.
  LevelStartEventIsSent = true;
  Print::Message({Print::analytics, "Level_Started", std::to_string(levelno), "Mode", Mode});
}

// Takes no level number: the one stored at the start is used, so both reports name the same level.
// The mode is the caller's and is not compared with the one given at the start.
void AnalyticsManager::SendLevelEnd(MissionOverValue value, const std::string& Mode) {
  if (!LevelStartEventIsSent) return;
  bool won = value == MissionOverValue::Win;
  std::string level = "Level_" + std::to_string(currentLevel);
  const char* outcome = won ? "Complete" : "Fail";
  if (appmetricaEventScript) {
    if (GameContainsDifferentModes) {
      appmetricaEventScript->DesignEvent(AnalyticsType::GameData, {Mode, level, outcome});
    } else {
      appmetricaEventScript->DesignEvent(AnalyticsType::GameData, {level, outcome});
    }
  }
  if (gameAnalyticsEventScript) {
    if (won) {
      gameAnalyticsEventScript->MissionWin_Game_Analytic_calls(currentLevel, Mode);
    } else {
      gameAnalyticsEventScript->MissionLose_Game_Analytic_calls(currentLevel, Mode);
    }
  }
  // The provider's analytics hears only of level ends; SendLevelStart sends it nothing.
  if (firebaseAnalyticsEventsScript) firebaseAnalyticsEventsScript->FirebaseLevelCompleteEvent(value, currentLevel);
  // Cleared last because the calls above still read currentLevel. From here a new start is
  // accepted and a second end is ignored.
  LevelStartEventIsSent = false;
  currentLevel = 0;
  Print::Message({Print::analytics, "Level_Finished", won ? "Win" : "lose", "Mode", Mode});
}

void AnalyticsManager::SendErrorsEvent(const std::string& error) {
  if (gameAnalyticsEventScript) gameAnalyticsEventScript->GAErrorEvent(error);
  // The error text is the value under a single fixed key, filed under Extras to keep it apart from
  // level events. The key is sent exactly as spelled here, so changing it changes the reported
  // event.
  if (appmetricaEventScript) appmetricaEventScript->DesignEvent(AnalyticsType::Extras, {"all_try_catch_erros", error});
  Print::Message({Print::analytics, "All Try Catch Errors", "Mediation_Plugin_Error" + error});
}

// Paid impressions. Each sends to its back-ends in a fixed order, then logs.

void AnalyticsManager::AppOpenAdmobEvent(const services::PaidValue& args, const std::string& _id) {
  // The app-open and banner methods of this source report to attribution and app metrics only.
  // Game analytics is told of interstitial and rewarded impressions alone.
  if (adjustEventScript) adjustEventScript->AdjustPaidEventAdmob(args);
  if (appmetricaEventScript) appmetricaEventScript->AdmobAdEvent(args, Format::AppOpen, _id, "");
  Print::Message({Print::onpaid, "Admob AppOpen On Paid Event Sent"});
}

void AnalyticsManager::BannerAdmobEvent(const services::PaidValue& args, const std::string& _id) {
  if (adjustEventScript) adjustEventScript->AdjustPaidEventAdmob(args);
  if (appmetricaEventScript) appmetricaEventScript->AdmobAdEvent(args, Format::Banner, _id, "");
  Print::Message({Print::onpaid, "Admob Banner On Paid Event Sent"});
}

void AnalyticsManager::SqaureBannerAdmobEvent(const services::PaidValue& args, const std::string& _id) {
  if (adjustEventScript) adjustEventScript->AdjustPaidEventAdmob(args);
  // App metrics has its own format enumeration, in which the square banner is called MREC.
  if (appmetricaEventScript) appmetricaEventScript->AdmobAdEvent(args, Format::MREC, _id, "");
  Print::Message({Print::onpaid, "Admob Sqaure banner On Paid Event Sent"});
}

void AnalyticsManager::InterstitialAdmobEvent(const services::PaidValue& args, const std::string& _id,
                                              const std::string& _placement) {
  if (adjustEventScript) adjustEventScript->AdjustPaidEventAdmob(args);
  if (appmetricaEventScript) appmetricaEventScript->AdmobAdEvent(args, Format::Interstitial, _id, _placement);
  // The source goes along as an AdsType value here, whereas the rewarded call takes it as text,
  // "admob" or "max".
  if (gameAnalyticsEventScript) gameAnalyticsEventScript->GAInterstitialEvent(AdsType::Admob, _placement);
  Print::Message({Print::onpaid, "Admob Interstitial On Paid Event Sent"});
}

void AnalyticsManager::RewardedInterstitialAdmobEvent(const services::PaidValue& args, const std::string& _id,
                                                      const std::string& _placement) {
  if (adjustEventScript) adjustEventScript->AdjustPaidEventAdmob(args);
  // App metrics has no ad type of its own for this format: GetAdType gives "other", and the
  // placement is dropped there because isValidPlacementName refuses it.
  if (appmetricaEventScript) appmetricaEventScript->AdmobAdEvent(args, Format::RewardedInterstitial, _id, _placement);
  // Counted as a rewarded video, with the same source text as RewardedAdmobEvent, so only the
  // placement can tell the two apart in this call.
  if (gameAnalyticsEventScript) gameAnalyticsEventScript->GARewardedVideoEvent("admob", _placement);
  Print::Message({Print::onpaid, "Admob Rewarded Interstitial On Paid Event Sent"});
}

void AnalyticsManager::RewardedAdmobEvent(const services::PaidValue& args, const std::string& _id,
                                          const std::string& _placement) {
  if (adjustEventScript) adjustEventScript->AdjustPaidEventAdmob(args);
  if (appmetricaEventScript) appmetricaEventScript->AdmobAdEvent(args, Format::Rewarded, _id, _placement);
  if (gameAnalyticsEventScript) gameAnalyticsEventScript->GARewardedVideoEvent("admob", _placement);
  Print::Message({Print::onpaid, "Admob Rewarded Video On Paid Event Sent"});
}

void AnalyticsManager::BannerMaxEvent(const services::AdInfo& adInfo) {
  // The provider's analytics receives revenue from the mediation source only; the Admob methods do
  // not call it.
  if (firebaseAnalyticsEventsScript) firebaseAnalyticsEventsScript->FirebaseMonotizationEventForMAx(adInfo);
  // Two enumerations meet here: attribution takes the ad layer's AdFormat, app metrics takes
  // Format. Their numbers differ, with Banner being 1 in the first and 0 in the second, so never
  // cast one to the other.
  if (adjustEventScript) adjustEventScript->AdjustPaidEventMediation(adInfo, AdFormat::Banner);
  if (appmetricaEventScript) appmetricaEventScript->MaxAdEvent(adInfo, Format::Banner, "");
  Print::Message({Print::onpaid, "Max Banner On Paid Event Sent"});
}

void AnalyticsManager::MrecMaxEvent(const services::AdInfo& adInfo) {
  if (firebaseAnalyticsEventsScript) firebaseAnalyticsEventsScript->FirebaseMonotizationEventForMAx(adInfo);
  if (adjustEventScript) adjustEventScript->AdjustPaidEventMediation(adInfo, AdFormat::SqaureBanner);
  if (appmetricaEventScript) appmetricaEventScript->MaxAdEvent(adInfo, Format::MREC, "");
  Print::Message({Print::onpaid, "Max Sqaure Banner On Paid Event Sent"});
}

void AnalyticsManager::InterstitialMaxEvent(const services::AdInfo& adInfo, const std::string& _placement) {
  if (firebaseAnalyticsEventsScript) firebaseAnalyticsEventsScript->FirebaseMonotizationEventForMAx(adInfo);
  if (adjustEventScript) adjustEventScript->AdjustPaidEventMediation(adInfo, AdFormat::Interstitial);
  // The placement goes out in lower case to app metrics, while game analytics below is handed it
  // unchanged.
  if (appmetricaEventScript) appmetricaEventScript->MaxAdEvent(adInfo, Format::Interstitial, _placement);
  if (gameAnalyticsEventScript) gameAnalyticsEventScript->GAInterstitialEvent(AdsType::Mediation, _placement);
  Print::Message({Print::onpaid, "Max Interstitial On Paid Event Sent"});
}

void AnalyticsManager::RewardedMaxEvent(const services::AdInfo& adInfo, const std::string& _placement) {
  if (firebaseAnalyticsEventsScript) firebaseAnalyticsEventsScript->FirebaseMonotizationEventForMAx(adInfo);
  if (adjustEventScript) adjustEventScript->AdjustPaidEventMediation(adInfo, AdFormat::Rewarded);
  if (appmetricaEventScript) appmetricaEventScript->MaxAdEvent(adInfo, Format::Rewarded, _placement);
  if (gameAnalyticsEventScript) gameAnalyticsEventScript->GARewardedVideoEvent("max", _placement);
  Print::Message({Print::onpaid, "Max Rewarded On Paid Event Sent"});
}

void AnalyticsManager::AppOpenMaxEvent(const services::AdInfo& adInfo) {
  // The order differs from the other mediation methods: attribution comes first and the provider's
  // analytics last.
  if (adjustEventScript) adjustEventScript->AdjustPaidEventMediation(adInfo, AdFormat::AppOpen);
  if (appmetricaEventScript) appmetricaEventScript->MaxAdEvent(adInfo, Format::AppOpen, "");
  if (firebaseAnalyticsEventsScript) firebaseAnalyticsEventsScript->FirebaseMonotizationEventForMAx(adInfo);
  Print::Message({Print::onpaid, "Max AppOpen On Paid Event Sent"});
}

// Registers the component with its four back-end references and the mode switch. The consent
// values and currentLevel are not listed and begin at the defaults in the class.
static engine::Registration<AnalyticsManager> analyticsManagerReg("AnalyticsManager", [](auto& f) {
  f.Field("adjustEventScript", &AnalyticsManager::adjustEventScript);
  f.Field("appmetricaEventScript", &AnalyticsManager::appmetricaEventScript);
  f.Field("firebaseAnalyticsEventsScript", &AnalyticsManager::firebaseAnalyticsEventsScript);
  f.Field("gameAnalyticsEventScript", &AnalyticsManager::gameAnalyticsEventScript);
  f.Field("GameContainsDifferentModes", &AnalyticsManager::GameContainsDifferentModes);
});

}  // namespace TarnwickMediation
