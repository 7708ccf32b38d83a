#include "mediation/adjust_event_script.h"

#include "engine/component_registry.h"
#include "mediation/print.h"

namespace TarnwickMediation {

std::string AdjustCustomEvents::GetValue(const std::string& Name) const {
  for (const Events& e : EventsNameAndTokkens) {
    if (e.EventName == Name) return e.TokkenID;
  }
  return "N/A";
}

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

void AdjustEventScript::AdjustConsentEvent(const std::string&, char) {}
void AdjustEventScript::AdjustPaidEventAdmob(const services::PaidValue&) {}
void AdjustEventScript::AdjustPaidEventMediation(const services::AdInfo&, AdFormat) {}

void AdjustEventScript::TrackAdjustEvents(const std::string& EventName) {
  if (!UsingAdjustEvents) return;
  std::string token = AdjustEvents.GetValue(EventName);
  Print::Message({Print::analytics, "EventName", EventName, "TokkenID", token});
}

static engine::Registration<AdjustEventScript> reg("AdjustEventScript", [](auto& f) {
  f.Field("AdjustEvents", &AdjustEventScript::AdjustEvents);
  f.Field("UsingAdjustEvents", &AdjustEventScript::UsingAdjustEvents);
});

}  // namespace TarnwickMediation
