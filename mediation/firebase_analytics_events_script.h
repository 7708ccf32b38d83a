#pragma once
// FirebaseAnalyticsEventsScript: the back-end for the analytics service of
// the remote-configuration provider: the consent state, won levels and the
// mediation SDK's ad impressions. Main thread only.
#include "engine/component.h"
#include "mediation/ads_types.h"
#include "services/ad_sdk_stand_in.h"

namespace TarnwickMediation {

class FirebaseAnalyticsEventsScript : public engine::Component {
 public:
  void SendFirebaseConsentDetail(char ad_Personalization);
  // Reports wins only, once the provider is ready.
  void FirebaseLevelCompleteEvent(MissionOverValue value, int currentLevel);
  void FirebaseMonotizationEventForMAx(const services::AdInfo& adInfo);
};

}  // namespace TarnwickMediation
