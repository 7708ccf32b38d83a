#include "mediation/firebase_analytics_events_script.h"

#include "engine/component_registry.h"

namespace TarnwickMediation {

void FirebaseAnalyticsEventsScript::SendFirebaseConsentDetail(char) {}
void FirebaseAnalyticsEventsScript::FirebaseLevelCompleteEvent(MissionOverValue, int) {}
void FirebaseAnalyticsEventsScript::FirebaseMonotizationEventForMAx(const services::AdInfo&) {}

static engine::Registration<FirebaseAnalyticsEventsScript> reg("FirebaseAnalyticsEventsScript");

}  // namespace TarnwickMediation
