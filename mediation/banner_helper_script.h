#pragma once
// BannerHelperScript: lets a screen ask for banners. When its object is
// enabled it makes one banner request through the ads facade, when it is
// disabled another (the simple banner at the bottom, the square one on top
// when both are asked for). Without the facade it does nothing. Main thread.
#include "engine/component.h"
#include "mediation/ads_types.h"

class BannerHelperScript : public engine::Component {
 public:
  bool OnEnableCheck = true;
  TarnwickMediation::BannerType OnEnableBannerType = TarnwickMediation::BannerType::NONE;
  TarnwickMediation::BannerPosition OnEnablebannerPosition = TarnwickMediation::BannerPosition::BottomCenter;
  bool OnDisableCheck = true;
  TarnwickMediation::BannerType OnDisableBannerType = TarnwickMediation::BannerType::NONE;
  TarnwickMediation::BannerPosition OnDisablebannerPosition = TarnwickMediation::BannerPosition::BottomCenter;

  void OnEnable() override;
  void OnDisable() override;
};
