/*
 * Turns a component's enable and disable callbacks into banner requests on the ads facade, using a
 * switch, a type and a position that are registered as fields for each of the two moments.
 */
#include "mediation/banner_helper_script.h"

#include "engine/component_registry.h"
#include "mediation/custom_ads_script.h"

void BannerHelperScript::OnEnable() {
  // The facade is looked up again at each callback and not kept, so one that appears after this
  // component is still found.
  auto ads = TarnwickMediation::CustomAdsScript::Instance;
  if (OnEnableCheck && ads) ads->ShowBanner(OnEnableBannerType, OnEnablebannerPosition, true);
}

void BannerHelperScript::OnDisable() {
  auto ads = TarnwickMediation::CustomAdsScript::Instance;
  if (OnDisableCheck && ads) ads->ShowBanner(OnDisableBannerType, OnDisablebannerPosition, true);
}

static engine::Registration<BannerHelperScript> bannerHelperScriptReg("BannerHelperScript", [](auto& f) {
  f.Field("OnEnableCheck", &BannerHelperScript::OnEnableCheck);
  f.Field("OnEnableBannerType", &BannerHelperScript::OnEnableBannerType);
  f.Field("OnEnablebannerPosition", &BannerHelperScript::OnEnablebannerPosition);
  f.Field("OnDisableCheck", &BannerHelperScript::OnDisableCheck);
  f.Field("OnDisableBannerType", &BannerHelperScript::OnDisableBannerType);
  f.Field("OnDisablebannerPosition", &BannerHelperScript::OnDisablebannerPosition);
});
