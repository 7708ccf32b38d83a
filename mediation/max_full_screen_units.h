#pragma once
// The mediation source's full-screen units, addressed by unit id: the
// interstitial, the rewarded video and the rewarded interstitial (which no
// part of the game hooks, loads or shows). Their events count only once the
// mediation manager hooked them at its start-up. A failed load is retried
// after 2, 4, ... 64 s; a successful one sets the counter back to 0. Main thread.
#include "mediation/ad_unit.h"

namespace TarnwickMediation {

class MaxFullScreenUnit : public AdUnit {
 public:
  int RetryAttempt = 0;
  bool callbackreceived = false;
  bool IsAnyCallBackReceived() const { return callbackreceived; }

  void Load() override;
  bool IsLoaded() override;
  void Show();
  void HookCallBacks() { hooked_ = true; }
  void GiveReward();

 protected:
  struct Texts {
    const char* shown;
    const char* loaded;
    const char* loadFailed;
    const char* displayFailed;
    const char* dismissed;
    const char* rewarded;
  };
  MaxFullScreenUnit(AdFormat format, const char* unitName, services::AdKind kind, Texts texts)
      : AdUnit(AdsType::Mediation, format, unitName), kind_(kind), texts_(texts) {}
  virtual bool LoadAllowed() const;
  virtual bool SetsShowingFlag() const { return true; }
  virtual std::string Placement() const { return {}; }
  void Write(const char* text, const std::string& extra = {});

  services::AdKind kind_;
  Texts texts_;
  bool hooked_ = false;
};

class MaxIntersititialScript : public MaxFullScreenUnit {
 public:
  MaxIntersititialScript();

 protected:
  bool LoadAllowed() const override;
  std::string Placement() const override;
};

class MaxRewardedVideoScript : public MaxFullScreenUnit {
 public:
  MaxRewardedVideoScript();

 protected:
  std::string Placement() const override;
};

class MaxRewardedInterstitialScript : public MaxFullScreenUnit {
 public:
  MaxRewardedInterstitialScript();
  bool IsCallBackReceived() const { return callbackreceived; }
  void HookEvents() {
    HookCallBacks();
    Load();
  }

 protected:
  bool LoadAllowed() const override { return true; }
  bool SetsShowingFlag() const override { return false; }
};

}  // namespace TarnwickMediation
