/*
 * Sends the app to the background and back, and checks which full-screen ad or panel meets the
 * player. Launch brings a runtime past its start-up and splash ad, LeaveAndComeBack triggers the
 * resume logic, and the shown and cash lists record what followed. The choice depends on the
 * launch number, the time since the last rewarded offer and whether an ad was showing just before.
 * The last test drives a banner helper through its panel's activation instead.
 */
#include <gtest/gtest.h>

#include "engine/event_channel.h"
#include "engine/game_object.h"
#include "mediation/ad_event.h"
#include "mediation/ads_manager.h"
#include "mediation/application_pause_ad_script.h"
#include "mediation/banner_helper_script.h"
#include "services/service_hub.h"
#include "tests/support/files.h"
#include "tests/support/service_runtime.h"

using namespace TarnwickMediation;

namespace {

struct Resume : ::testing::Test {
  TempDir tmp{"resume-ads"};
  std::filesystem::path data = tmp / "data";
  std::unique_ptr<ServiceRuntime> s;
  std::vector<std::string> shown;  // units whose full-screen ad was shown
  std::vector<AdCashReward> cash;
  ApplicationPauseADScript* pause = nullptr;

  // Starts the given launch with a resume offer every 30 s.
  void Launch(int launch) {
    // An empty data folder keeps anything saved by an earlier run from affecting this launch.
    std::filesystem::remove_all(data);
    s = std::make_unique<ServiceRuntime>(1, data);
    s->settings.ads.latency = {0.1, 0.1};
    s->settings.ads.fillRate = 1;
    s->settings.ads.fullScreenSeconds = 2;
    s->Build([](CustomAdsScript& ads) { ads.RewardedInterTimer = 30; });
    // The stored number is one below the launch wanted, so Launch(2) stores 1; it has to be in
    // place before StartMediationPlugin.
    CustomAdsScript::SetSeassionNumber(launch - 1);
    engine::EventChannel<AdEvent>::Of(*s->rt).Subscribe([this](const AdEvent& e) {
      if (e.ev == "ad_shown" && e.format != AdFormat::Banner && e.format != AdFormat::SqaureBanner) shown.push_back(e.unit);
    });
    engine::EventChannel<AdCashReward>::Of(*s->rt).Subscribe([this](const AdCashReward& r) { cash.push_back(r); });
    s->ads()->StartMediationPlugin();
    s->RunSeconds(12);  // start-up, splash ad shown and closed
    shown.clear();
    // Looked up only now that start-up has run; the pointer is borrowed from the runtime and is
    // valid only as long as s.
    pause = s->rt->Find("Application Pause Ads")->GetComponent<ApplicationPauseADScript>().get();
  }
  void TearDown() override {
    s.reset();
    std::filesystem::remove_all(data);
  }
  // No game time passes between the two calls, so the spacing between offers comes from RunSeconds
  // alone.
  void LeaveAndComeBack() {
    s->rt->SetApplicationPaused(true);
    s->rt->SetApplicationPaused(false);
  }
  bool PanelUp(const engine::Ref<engine::GameObject>& p) const { return p && p->activeSelf(); }
};

TEST_F(Resume, TheSecondLaunchOffersTheRewardedInterstitialThenFallsThroughWithinItsSpacing) {
  Launch(2);
  LeaveAndComeBack();
  EXPECT_TRUE(PanelUp(pause->BeforeRIPanel));
  s->RunSeconds(1.9);
  EXPECT_TRUE(shown.empty());
  s->RunSeconds(0.2);
  EXPECT_FALSE(PanelUp(pause->BeforeRIPanel));
  ASSERT_EQ(shown, std::vector<std::string>{"AdmobRewardedInterstitialScript"});
  // The ad opened at about 2 s, lasts 2 s and pays 0.5 s later, at about 4.5 s; this brings the
  // clock to 4.7 s.
  s->RunSeconds(2.6);  // watched to the end; the reward comes 0.5 s later
  ASSERT_EQ(cash.size(), 1u);
  EXPECT_EQ(cash[0].amount, 2);
  EXPECT_TRUE(PanelUp(pause->AfterRIPanel));
  s->RunSeconds(2.1);
  EXPECT_FALSE(PanelUp(pause->AfterRIPanel));
  // 10 s after the offer: the splash interstitial instead.
  s->RunSeconds(3.3);
  // The waits add up to 10.1 s (1.9 + 0.2 + 2.6 + 2.1 + 3.3), well inside the 30 s spacing.
  LeaveAndComeBack();
  EXPECT_FALSE(PanelUp(pause->BeforeRIPanel));
  s->RunSeconds(0.5);
  EXPECT_EQ(shown.back(), "AdmobIntersititialScript");
  EXPECT_EQ(AdsManager::Current()->InterstitialPlacement, "AdmobSplashIntersitial");
  EXPECT_EQ(cash.size(), 1u);
}

TEST_F(Resume, TheFirstLaunchNeverOffersTheRewardedInterstitial) {
  Launch(1);
  // With the ad known to be loaded, a missing offer can only come from the launch number, not from
  // a lack of fill.
  ASSERT_TRUE(AdsManager::Current()->IsRewardedInterstitialLoaded());
  LeaveAndComeBack();
  EXPECT_FALSE(PanelUp(pause->BeforeRIPanel));
  s->RunSeconds(0.5);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "AdmobIntersititialScript");  // the splash interstitial
}

TEST_F(Resume, ComingBackWithinASecondOfAnAdClosingShowsNothing) {
  Launch(2);
  s->ads()->ShowIntersitial("Level", InterstitialType::Mediation, false, true);
  s->RunSeconds(2.5);  // closed, the showing flag still up
  // Without the flag still up, the test would not exercise the case it is named for.
  ASSERT_TRUE(AdsManager::IsAdShowing);
  LeaveAndComeBack();
  s->RunSeconds(3);
  EXPECT_EQ(shown, std::vector<std::string>{"MaxIntersititialScript"});
  EXPECT_FALSE(PanelUp(pause->BeforeRIPanel));
}

TEST_F(Resume, ABannerHelperShowsItsBannerWhileItsPanelIsOpen) {
  Launch(2);
  auto& panel = s->rt->CreateObject("Shop Panel");
  // The panel is switched off before the helper is added, so that both banner types are set by the
  // time activation first enables it.
  panel.SetActive(false);
  auto& helper = panel.AddComponent<BannerHelperScript>();
  helper.OnEnableBannerType = BannerType::SimpleBanner;
  helper.OnDisableBannerType = BannerType::NONE;
  auto& med = services::ServiceHub::Of(*s->rt).adMediation();
  panel.SetActive(true);
  ASSERT_EQ(med.Banners().size(), 1u);
  EXPECT_EQ(med.Banners()[0].kind, services::AdKind::Banner);
  EXPECT_EQ(med.Banners()[0].anchor, 7);  // bottom centre
  panel.SetActive(false);
  EXPECT_TRUE(med.Banners().empty());
}

}  // namespace
