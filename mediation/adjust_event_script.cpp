/*
 * Forwards consent choices, ad revenue and named events to the attribution service. Named events
 * are first translated to tokens through a table kept as content; consent and revenue bypass that
 * table. Each call builds its record and sends it at once.
 */
#include "mediation/adjust_event_script.h"

#include "engine/component_registry.h"
#include "mediation/analytics_services.h"
#include "mediation/print.h"

namespace TarnwickMediation {

// The first entry wins when a name occurs twice. "N/A" is the marker TrackAdjustEvents tests for,
// so it cannot serve as a real token.
std::string AdjustCustomEvents::GetValue(const std::string& Name) const {
  for (const Events& e : EventsNameAndTokkens) {
    if (e.EventName == Name) return e.TokkenID;
  }
  return "N/A";
}

// Replaces the first entry of that name; an unknown name is ignored, not added.
void AdjustCustomEvents::SetValue(const std::string& Name, const std::string& Value) {
  for (Events& e : EventsNameAndTokkens) {
    if (e.EventName == Name) {
      e = Events{Name, Value};
      return;
    }
  }
}

void AdjustCustomEvents::Events::Describe(engine::StructBuilder<Events>& b) {
  b.Field("EventName", &Events::EventName);
  b.Field("TokkenID", &Events::TokkenID);
}

void AdjustCustomEvents::Describe(engine::StructBuilder<AdjustCustomEvents>& b) {
  b.Field("EventsNameAndTokkens", &AdjustCustomEvents::EventsNameAndTokkens);
}

void AdjustEventScript::AdjustConsentEvent(const std::string& isEurArea, char is_personalized_ads) {
  // Only the character '1' counts as consent; any other value sends "0" for both personalisation
  // and user data.
  std::string f = is_personalized_ads == '1' ? "1" : "0";
  services::AttributionStandIn::ThirdPartySharing sharing;  // enabled left unset
  sharing.granularOptions = {{"google_dma", "eea", isEurArea},
                             {"google_dma", "ad_personalization", f},
                             {"google_dma", "ad_user_data", f}};
  AnalyticsServices::Attribution().TrackThirdPartySharing(sharing);
}

void AdjustEventScript::AdjustPaidEventAdmob(const services::PaidValue& admobAd) {
  // The value comes in millionths: 2500000 becomes 2.5.
  float revenue = static_cast<float>(admobAd.valueMicros) / 1000000.0f;
  AnalyticsServices::Attribution().TrackAdRevenue({"admob_sdk", revenue, "USD", "", ""});
}

void AdjustEventScript::AdjustPaidEventMediation(const services::AdInfo& maxAd, AdFormat format) {
  // Joins format and id: Interstitial with id "x1" gives "Interstitial_x1". The revenue beside it
  // is passed on undivided.
  std::string unit = std::string(engine::EnumName(format)) + "_" + maxAd.AdUnitIdentifier;
  AnalyticsServices::Attribution().TrackAdRevenue({"applovin_max_sdk", maxAd.Revenue, "USD", maxAd.NetworkName, unit});
}

void AdjustEventScript::TrackAdjustEvents(const std::string& EventName) {
  // This switch covers named events alone; the consent and revenue calls do not consult it.
  if (!UsingAdjustEvents) return;
  std::string token = AdjustEvents.GetValue(EventName);
  if (token != "N/A") AnalyticsServices::Attribution().TrackEvent(token);
  // An unmapped name is still printed, with "N/A" as its token, which makes gaps in the table
  // visible.
  Print::Message({Print::analytics, "EventName", EventName, "TokkenID", token});
}

static engine::Registration<AdjustEventScript> adjustEventScriptReg("AdjustEventScript", [](auto& f) {
  f.Field("AdjustEvents", &AdjustEventScript::AdjustEvents);
  f.Field("UsingAdjustEvents", &AdjustEventScript::UsingAdjustEvents);
});

}  // namespace TarnwickMediation
