#pragma once
// The four banner units. The ad network banners make a new view at every
// load (hidden until Show, hidden again by every loaded event, replaced after
// the back-off delay when a load fails); the mediation banners are made once
// and then shown, moved and hidden. Each class has one static showing flag
// (per runtime). A fixed position, when the ads manager asks for one, wins
// over the anchored position: the ad network takes it in whole numbers, the
// mediation source as given. Main thread.
#include <cstdint>

#include "engine/per_runtime.h"
#include "mediation/ad_unit.h"

namespace TarnwickMediation {

class AdmobBannerUnit : public AdUnit {
 public:
  int RetryAttempt = 0;
  bool callbackreceived = false;
  int adposition = 0;  // the ad network position last shown at
  bool IsAnyCallBackReceived() const { return callbackreceived; }
  bool HoldsView() const { return view_; }

  void Load() override;
  bool IsLoaded() override { return view_; }
  void Show(int adPosition);
  void Hide();
  void Destroy();

 protected:
  AdmobBannerUnit(bool square);
  virtual bool& Showing() = 0;
  void HideOnLoadedCallback();
  bool square_;
  bool view_ = false;  // a banner view exists
  uint64_t ad_ = 0;  // its loaded ad, 0 until it loads
};

class AdmobBannerScript : public AdmobBannerUnit {
 public:
  struct Tag;
  static inline engine::PerRuntime<bool, Tag> SimpleBannerIsShowing{false};
  AdmobBannerScript() : AdmobBannerUnit(false) {}

 protected:
  bool& Showing() override { return SimpleBannerIsShowing.slot(); }
};

class AdmobSqaureBannerScript : public AdmobBannerUnit {
 public:
  struct Tag;
  static inline engine::PerRuntime<bool, Tag> SqaureBannerIsShowing{false};
  AdmobSqaureBannerScript() : AdmobBannerUnit(true) {}
  void Detroy() { Destroy(); }

 protected:
  bool& Showing() override { return SqaureBannerIsShowing.slot(); }
};

class MaxBannerUnit : public AdUnit {
 public:
  bool isloaded = false;
  bool callbackreceived = false;
  bool IsAnyCallBackReceived() const { return callbackreceived; }

  void Load() override;
  bool IsLoaded() override { return isloaded; }
  void Show(int bannerPosition);
  void Hide();
  void HookCallBacks() { hooked_ = true; }

 protected:
  MaxBannerUnit(bool square);
  virtual bool& Showing() = 0;
  bool square_;
  bool hooked_ = false;
  bool created_ = false;
  uint64_t ad_ = 0;
};

class MaxBannerScript : public MaxBannerUnit {
 public:
  struct Tag;
  static inline engine::PerRuntime<bool, Tag> SimpleBannerIsShowing{false};
  MaxBannerScript() : MaxBannerUnit(false) {}

 protected:
  bool& Showing() override { return SimpleBannerIsShowing.slot(); }
};

class MaxSqaureBannerScript : public MaxBannerUnit {
 public:
  struct Tag;
  static inline engine::PerRuntime<bool, Tag> SqaureBannerIsShowing{false};
  MaxSqaureBannerScript() : MaxBannerUnit(true) {}

 protected:
  bool& Showing() override { return SqaureBannerIsShowing.slot(); }
};

}  // namespace TarnwickMediation
