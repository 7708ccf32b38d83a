#pragma once
// AnalyticsManager: the one entry point through which the game reports to
// its four analytics services. It hears level starts and ends (from the ads
// facade), the ad units' paid impressions of both ad sources, and error
// reports, and decides which back-end gets what; it also holds the consent
// result and passes it on once per installation. Level events form a
// one-slot latch: a start fills it, an end empties it, anything else is
// ignored. Main thread only: paid notices and errors reach it through
// ThreadDispatcher and the event channel.
#include <string>

#include "engine/component.h"
#include "engine/per_runtime.h"
#include "engine/ref.h"
#include "mediation/ads_types.h"
#include "services/ad_sdk_stand_in.h"

namespace TarnwickMediation {

struct AdEvent;
class AdjustEventScript;
class AppmetricaEventScript;
class FirebaseAnalyticsEventsScript;
class GameAnalyticsEventScript;

// The app-metrics custom events.
enum class AnalyticsType { Extras = 0, GameData = 1 };
const char* AnalyticsTypeName(AnalyticsType type);

class AnalyticsManager : public engine::Component {
 public:
  struct LevelStartTag;
  static inline engine::RuntimeInstance<AnalyticsManager> Instance;
  static inline engine::PerRuntime<bool, LevelStartTag> LevelStartEventIsSent{false};

  engine::Ref<AdjustEventScript> adjustEventScript;
  engine::Ref<AppmetricaEventScript> appmetricaEventScript;
  engine::Ref<FirebaseAnalyticsEventsScript> firebaseAnalyticsEventsScript;
  engine::Ref<GameAnalyticsEventScript> gameAnalyticsEventScript;
  bool IsLevelFinsishEventSent = false;
  int currentLevel = 0;
  int ISGDPRAPPLIES = 0;
  char ISPERSONALIZEDADS = '\0';
  bool GameContainsDifferentModes = false;

  void Awake() override;

  void SetConsentParameters(int gdpr_region, char personalized_ads);
  void ConsentCallBack();
  void SendLevelStart(int levelno, const std::string& Mode);
  void SendLevelEnd(MissionOverValue value, const std::string& Mode);
  void SendErrorsEvent(const std::string& error);

  // Paid impressions of the ad network (revenue in micros of the currency).
  void AppOpenAdmobEvent(const services::PaidValue& args, const std::string& _id);
  void BannerAdmobEvent(const services::PaidValue& args, const std::string& _id);
  void SqaureBannerAdmobEvent(const services::PaidValue& args, const std::string& _id);
  void InterstitialAdmobEvent(const services::PaidValue& args, const std::string& _id, const std::string& _placement);
  void RewardedAdmobEvent(const services::PaidValue& args, const std::string& _id, const std::string& _placement);
  void RewardedInterstitialAdmobEvent(const services::PaidValue& args, const std::string& _id,
                                      const std::string& _placement);
  // Paid impressions of the mediation SDK.
  void AppOpenMaxEvent(const services::AdInfo& adInfo);
  void BannerMaxEvent(const services::AdInfo& adInfo);
  void MrecMaxEvent(const services::AdInfo& adInfo);
  void InterstitialMaxEvent(const services::AdInfo& adInfo, const std::string& _placement);
  void RewardedMaxEvent(const services::AdInfo& adInfo, const std::string& _placement);

 private:
  // A paid impression from the ad event channel, to its source's and format's operation.
  void OnPaid(const AdEvent& e);
};

}  // namespace TarnwickMediation
