#pragma once
// AdjustEventScript: the attribution service's back-end. It sends the two
// ad sources' revenue, the consent as partner-sharing options, and custom
// events by name through the installation's table of event tokens.
// Main thread only.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/field_types.h"
#include "mediation/ads_types.h"
#include "services/ad_sdk_stand_in.h"

namespace TarnwickMediation {

// The installation's attribution events: a name and its token.
struct AdjustCustomEvents {
  struct Events {
    std::string EventName;
    std::string TokkenID;
    static void Describe(engine::StructBuilder<Events>& b);
  };
  std::vector<Events> EventsNameAndTokkens;

  // The token of the first record named Name, or "N/A".
  std::string GetValue(const std::string& Name) const;
  // Replaces the first record named Name; nothing when there is none.
  void SetValue(const std::string& Name, const std::string& Value);
  static void Describe(engine::StructBuilder<AdjustCustomEvents>& b);
};

class AdjustEventScript : public engine::Component {
 public:
  AdjustCustomEvents AdjustEvents;
  bool UsingAdjustEvents = false;

  void AdjustConsentEvent(const std::string& isEurArea, char is_personalized_ads);
  void AdjustPaidEventAdmob(const services::PaidValue& admobAd);
  void AdjustPaidEventMediation(const services::AdInfo& maxAd, AdFormat format);
  void TrackAdjustEvents(const std::string& EventName);
};

}  // namespace TarnwickMediation
