#pragma once
// The ad network source's full-screen units: the interstitial (the play and
// the splash units), the rewarded video, the rewarded interstitial and the
// app-open ad. Each holds at most one loaded ad, reloads after every close
// or failure to show, retries failed loads after 2, 4, ... 64 s (its counter
// is never set back), sets AdsManager::IsAdShowing while it shows and clears
// it 1 s after the showing ends. The rewarded ones grant through the ads
// manager's callback list 0.5 s after the reward is earned. Main thread.
#include <cstdint>
#include <string>

#include "mediation/ad_unit.h"

namespace TarnwickMediation {

// The texts of one unit's verbose entries; null: no entry.
struct AdmobUnitTexts {
  const char* shown;
  const char* notReady;
  const char* loaded;
  const char* loadFailed;
  const char* closed;
  const char* failedToShow;
  const char* rewarded;
  const char* rewardError;
};

class AdmobFullScreenUnit : public AdUnit {
 public:
  int RetryAttempt = 0;
  bool callbackreceived = false;
  bool IsAnyCallBackReceived() const { return callbackreceived; }

  void Load() override;
  bool IsLoaded() override;
  virtual void Show();
  void Destroy();
  void GiveReward();

 protected:
  AdmobFullScreenUnit(AdFormat format, const char* unitName, services::AdKind kind, AdmobUnitTexts texts)
      : AdUnit(AdsType::Admob, format, unitName), kind_(kind), texts_(texts) {}
  virtual bool LoadNeedsSource() const { return true; }
  virtual bool ShowIsGated() const { return true; }
  virtual void OnLoadedHeld() {}
  virtual void OnShowingEnded() {}
  virtual std::string Placement() const { return {}; }
  void OnLoaded(uint64_t ad, const services::AdError& error);
  void OnClosed();
  void OnOpenedFailed(const services::AdError& error);
  void OnRewarded(const services::AdReward& reward);
  void ShowHeld();
  bool Rewarded() const { return kind_ == services::AdKind::Rewarded || kind_ == services::AdKind::RewardedInterstitial; }

  services::AdKind kind_;
  AdmobUnitTexts texts_;
  uint64_t ad_ = 0;  // the held ad, 0 for none
};

class AdmobIntersititialScript : public AdmobFullScreenUnit {
 public:
  AdmobIntersititialScript();

 protected:
  std::string Placement() const override;
};

class AdmobRewardedVideoScript : public AdmobFullScreenUnit {
 public:
  AdmobRewardedVideoScript();

 protected:
  std::string Placement() const override;
};

class AdmobRewardedInterstitialScript : public AdmobFullScreenUnit {
 public:
  AdmobRewardedInterstitialScript();
  void Show() override;

 protected:
  bool LoadNeedsSource() const override { return false; }
  std::string Placement() const override;
};

class AdmobAppOpenScript : public AdmobFullScreenUnit {
 public:
  static constexpr double kMaxAgeSeconds = 4 * 3600;
  double loadTime = 0;  // seconds since the epoch (UTC) of the last successful load

  AdmobAppOpenScript();
  // An ad is held and was loaded less than 4 hours ago.
  bool IsAdAvailable();
  bool HoldsAd() const { return ad_ != 0; }
  void Load() override;
  void Show() override;

 protected:
  void OnLoadedHeld() override;
  void OnShowingEnded() override { ad_ = 0; }
};

}  // namespace TarnwickMediation
