#include <gtest/gtest.h>

#include "engine/event_channel.h"
#include "mediation/ad_event.h"
#include "mediation/ad_mob_manager.h"
#include "mediation/ads_manager.h"
#include "mediation/error_event.h"
#include "mediation/max_manager.h"
#include "tests/support/service_runtime.h"

using namespace TarnwickMediation;

namespace {

// The services scene with fast, always-filling ad SDKs, started and run past
// the splash phase; every ad event is recorded with its game time.
struct Ads : ::testing::Test {
  ServiceRuntime s;
  struct Seen {
    AdEvent e;
    double t;
  };
  std::vector<Seen> seen;

  void Begin(const std::function<void(services::AdsSettings&)>& tune = {}, bool testingMode = false) {
    s.settings.ads.latency = {0.1, 0.1};
    s.settings.ads.fillRate = 1;
    s.settings.ads.fullScreenSeconds = 2;
    if (tune) tune(s.settings.ads);
    s.Build();
    s.sdk()->InTestingMode = testingMode;
    engine::EventChannel<AdEvent>::Of(*s.rt).Subscribe(
        [this](const AdEvent& e) { seen.push_back({e, s.rt->time().time}); });
    s.ads()->StartMediationPlugin();
  }
  AdsManager& m() { return *AdsManager::Current(); }
  int Count(const std::string& ev, const std::string& unit = {}) const {
    int n = 0;
    for (auto& x : seen) n += x.e.ev == ev && (unit.empty() || x.e.unit == unit);
    return n;
  }
  double Now() const { return s.rt->time().time; }
};

TEST_F(Ads, StartUpLoadsEveryUnitAndEndsTheSplashPhase) {
  Begin();
  s.RunSeconds(12);
  EXPECT_TRUE(AdsManager::IsSplashAdShown);
  EXPECT_TRUE(s.ads()->IsPluginInitialized()());
  EXPECT_TRUE(m().IsInterstitialLoaded());
  EXPECT_TRUE(m().IsVideoLoaded());
  EXPECT_TRUE(m().IsRewardedInterstitialLoaded());
  EXPECT_TRUE(m().maxAds->IsBannerLoaded());
  EXPECT_TRUE(m().AdmobManager->IsSplashInterstitialLoaded());
  // The app-open ad was the splash ad (the splash interstitial is off by default), and it has closed.
  EXPECT_EQ(Count("ad_shown", "AdmobAppOpenScript"), 1);
  EXPECT_EQ(Count("ad_closed", "AdmobAppOpenScript"), 1);
  EXPECT_FALSE(AdsManager::IsAdShowing);
  EXPECT_EQ(Count("ad_revenue", "AdmobAppOpenScript"), 1);
}

TEST_F(Ads, TheTimerAndTheShowingFlagGateInterstitials) {
  Begin();
  s.RunSeconds(12);
  // A timed request inside the timer shows nothing and leaves the timer alone.
  m().AdTimeExtra = 5;
  s.rt->Frame(1.0f / 60);
  s.ads()->ShowIntersitial("Level", InterstitialType::Mediation, true, true);
  EXPECT_FALSE(AdsManager::IsAdShowing);
  EXPECT_NEAR(m().AdTimeExtra, 5 - 1.0 / 60, 1e-4);
  s.RunSeconds(5.2);
  EXPECT_TRUE(m().CanShowAdNow);
  s.ads()->ShowIntersitial("Level", InterstitialType::Mediation, true, true);
  EXPECT_TRUE(AdsManager::IsAdShowing);
  EXPECT_DOUBLE_EQ(m().AdTimeExtra, 20);
  s.RunSeconds(4);
  EXPECT_EQ(Count("ad_shown", "MaxIntersititialScript"), 1);
  // With the timer running again, only an untimed request shows.
  s.ads()->ShowIntersitial("Level", InterstitialType::Mediation, true, true);
  EXPECT_FALSE(AdsManager::IsAdShowing);
  // An untimed request shows the mediation interstitial and resets the timer.
  s.ads()->ShowIntersitial("Level", InterstitialType::Mediation, false, true);
  EXPECT_TRUE(AdsManager::IsAdShowing);
  EXPECT_DOUBLE_EQ(m().AdTimeExtra, 20);
  s.RunSeconds(0.5);
  EXPECT_EQ(Count("ad_shown", "MaxIntersititialScript"), 2);
  EXPECT_EQ(seen.back().e.ev, "ad_revenue");
  EXPECT_EQ(seen.back().e.placement, "Level");
  // Closed after its 2 s countdown; the flag stays up for one more second and blocks every request.
  s.RunSeconds(2);
  ASSERT_EQ(Count("ad_closed", "MaxIntersititialScript"), 2);
  EXPECT_TRUE(AdsManager::IsAdShowing);
  s.ads()->ShowIntersitial("Level", InterstitialType::Mediation, false, false);
  bool rewarded = false;
  s.ads()->ShowRewardedVideo("Revive", [&] { rewarded = true; });
  s.RunSeconds(1.2);
  EXPECT_FALSE(AdsManager::IsAdShowing);
  EXPECT_EQ(Count("ad_shown", "MaxIntersititialScript"), 2);
  EXPECT_EQ(Count("ad_shown", "MaxRewardedVideoScript"), 0);
  // The timer runs in game time and is not clamped.
  double before = m().AdTimeExtra;
  s.RunSeconds(1);
  EXPECT_NEAR(m().AdTimeExtra, before - 1, 0.02);
}

TEST_F(Ads, AnAdNetworkRequestNeverShowsTheMediationInterstitial) {
  Begin();
  s.RunSeconds(12);
  s.ads()->ShowIntersitial("A", InterstitialType::Admob, false, false);
  s.RunSeconds(4);
  EXPECT_EQ(Count("ad_shown", "AdmobIntersititialScript"), 1);
  EXPECT_EQ(Count("ad_shown", "MaxIntersititialScript"), 0);
  // Only the mediation interstitial held now: an ad network request shows nothing.
  m().AdmobManager->intersititialScript->Destroy();
  m().AdmobManager->intersititialScript->CancelInvoke();
  s.ads()->ShowIntersitial("A", InterstitialType::Admob, false, false);
  EXPECT_FALSE(AdsManager::IsAdShowing);
}

TEST_F(Ads, ReviewFlagAndSmallDevicesShowNothing) {
  Begin();
  s.RunSeconds(12);
  s.ads()->REVIEW_BOOL = true;
  bool rewarded = false;
  s.ads()->ShowIntersitial("A", InterstitialType::Mediation, false, true);
  s.ads()->ShowRewardedVideo("Revive", [&] { rewarded = true; });
  s.ads()->ShowBanner(BannerType::Both, BannerPosition::TopCenter, true);
  m().ShowAppOpen();
  s.RunSeconds(4);
  EXPECT_EQ(Count("ad_shown"), 1);  // the splash ad only
  EXPECT_FALSE(rewarded);
  EXPECT_TRUE(services::ServiceHub::Of(*s.rt).adMediation().Banners().empty());
}

TEST_F(Ads, ADeviceOf1024MbStartsNoSourceAndEndsTheSplashPhaseAtOnce) {
  Begin([](services::AdsSettings& a) { a.deviceMemoryMb = 1024; });
  s.RunSeconds(12);
  EXPECT_FALSE(m().AdmobManager->IsInterstitialLoaded());
  EXPECT_EQ(Count("ad_request"), 0);
  EXPECT_TRUE(AdsManager::IsSplashAdShown);
}

TEST_F(Ads, ADeviceOf2048MbNeverStartsTheMediationSourceSoTheLoadingPassWaits) {
  Begin([](services::AdsSettings& a) { a.deviceMemoryMb = 2048; });
  s.RunSeconds(12);
  EXPECT_FALSE(m().maxAds->IsInterstitialLoaded());
  EXPECT_FALSE(m().maxAds->IsBannerLoaded());
  // Only the two units the ad network loads on its own (the app-open ad again after its splash showing).
  EXPECT_EQ(Count("ad_request"), Count("ad_request", "AdmobIntersititialScript") + Count("ad_request", "AdmobAppOpenScript"));
  EXPECT_EQ(Count("ad_request", "AdmobIntersititialScript"), 1);
  EXPECT_TRUE(m().AdmobManager->IsSplashInterstitialLoaded());
}

TEST_F(Ads, BannersGoWhereTheRequestSays) {
  Begin();
  s.RunSeconds(12);
  auto& med = services::ServiceHub::Of(*s.rt).adMediation();
  s.ads()->ShowBanner(BannerType::Both, BannerPosition::TopLeft, true);
  auto banners = med.Banners();
  ASSERT_EQ(banners.size(), 2u);
  for (auto& b : banners) EXPECT_EQ(b.anchor, b.kind == services::AdKind::Banner ? 7 : 1);  // bottom centre, top centre
  s.ads()->ShowBanner(BannerType::NONE, BannerPosition::TopLeft, true);
  EXPECT_TRUE(med.Banners().empty());
  // A failed mediation banner: the ad network banner takes its place, at a fixed position in whole numbers.
  m().maxAds->maxBannerScript->isloaded = false;
  m().UseSimpleBannerFixedPosition = true;
  m().SimpleBannerPosition = {10.7f, 20.2f};
  s.ads()->ShowBanner(BannerType::SimpleBanner, BannerPosition::TopCenter, true);
  auto net = services::ServiceHub::Of(*s.rt).adNetwork().Banners();
  ASSERT_EQ(net.size(), 1u);
  EXPECT_EQ(net[0].x, 10);
  EXPECT_EQ(net[0].y, 20);
  // A second show of a showing ad network banner changes nothing.
  m().AdmobManager->ShowBanner(0);
  EXPECT_EQ(services::ServiceHub::Of(*s.rt).adNetwork().Banners().size(), 1u);
  EXPECT_EQ(AdsManager::ConvertBannerPosition(BannerPosition::TopRight, true, false), 3);
  EXPECT_EQ(AdsManager::ConvertBannerPosition(static_cast<BannerPosition>(9), false, true), 0);
}

TEST_F(Ads, TheRewardComesHalfASecondAfterItIsEarnedAndOnlyForAFinishedVideo) {
  Begin();
  s.RunSeconds(12);
  int rewards = 0;
  s.ads()->ShowRewardedVideo("Revive", [&] { ++rewards; });
  double shownAt = Now();
  ASSERT_TRUE(AdsManager::IsAdShowing);
  s.RunSeconds(2.3);  // earned at 2 s
  EXPECT_EQ(rewards, 0);
  s.RunSeconds(0.35);
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(AdsManager::IsAdShowing);
  s.RunSeconds(0.5);
  EXPECT_FALSE(AdsManager::IsAdShowing);
  EXPECT_GT(Now() - shownAt, 2.9);
  EXPECT_TRUE(m().RewardedVideoCallBack.empty());
  EXPECT_DOUBLE_EQ(m().AdTimeExtra > 19 ? 20 : 0, 20);  // the reward reset the timer
  // Closed by the player before the end: no reward, and the callback waits for the next request.
  s.RunSeconds(2);
  auto& med = services::ServiceHub::Of(*s.rt).adMediation();
  med.SetClosesByItself(false);
  s.ads()->ShowRewardedVideo("Multiplier", [&] { rewards += 10; });
  s.RunSeconds(1);
  med.CloseShowing();
  s.RunSeconds(3);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(m().RewardedVideoCallBack.size(), 1u);
}

TEST_F(Ads, NoVideoAnywhereDropsTheCallbackAndSaysSo) {
  Begin([](services::AdsSettings& a) { a.profile = services::AdsProfile::NoFill; });
  s.RunSeconds(12);
  bool rewarded = false;
  s.ads()->ShowRewardedVideo("Revive", [&] { rewarded = true; });
  EXPECT_TRUE(m().RewardedVideoCallBack.empty());
  s.RunSeconds(1);
  EXPECT_FALSE(rewarded);
}

TEST_F(Ads, FailedLoadsBackOffFromTwoToSixtyFourSeconds) {
  Begin([](services::AdsSettings& a) { a.profile = services::AdsProfile::NoFill; });
  s.RunSeconds(200);
  std::vector<double> admob, max, banner, bannerAt;
  for (auto& x : seen) {
    if (x.e.ev != "ad_failed") continue;
    if (x.e.unit == "MaxBannerScript") banner.push_back(x.e.retryIn), bannerAt.push_back(x.t);
    if (x.e.unit == "AdmobIntersititialScript" && x.e.adUnitId == m().AdmobManager->intersititialScript->ADID) {
      admob.push_back(x.e.retryIn);
    }
    if (x.e.unit == "MaxIntersititialScript") max.push_back(x.e.retryIn);
  }
  ASSERT_GE(admob.size(), 7u);
  EXPECT_EQ(std::vector<double>(admob.begin(), admob.begin() + 7), (std::vector<double>{2, 4, 8, 16, 32, 64, 64}));
  ASSERT_GE(max.size(), 3u);
  EXPECT_EQ(std::vector<double>(max.begin(), max.begin() + 3), (std::vector<double>{2, 4, 8}));
  EXPECT_EQ(AdUnit::RetryDelay(40), 64);
  // The mediation banner has no retry of its own: its SDK loads it again, with the same back-off.
  ASSERT_GE(banner.size(), 4u);
  EXPECT_EQ(std::vector<double>(banner.begin(), banner.begin() + 3), (std::vector<double>{2, 4, 8}));
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(bannerAt[i + 1] - bannerAt[i], banner[i] + 0.1, 0.05) << i;
  EXPECT_FALSE(m().maxAds->maxBannerScript->isloaded);
}

TEST_F(Ads, TheWaitUntilPassMovesOnWhenAUnitNeverAnswers) {
  Begin([](services::AdsSettings& a) { a.profile = services::AdsProfile::NeverAnswers; }, true);
  m().AdRequestTimeOutValue = 1;
  s.RunSeconds(20);
  int timedOut = 0;
  for (auto& l : s.log) timedOut += l.find("Ads Status") == 0 && l.find(": False : TimedOut : True") != std::string::npos;
  EXPECT_EQ(timedOut, 7);
  // An ad network banner counts as loaded once its view exists.
  EXPECT_TRUE(s.Logged("Ads Status : AdmobBanner CallBack : True : TimedOut : True"));
  EXPECT_TRUE(s.Logged("Ads Status : AdmobSqaureBanner : True : TimedOut : True"));
  EXPECT_TRUE(s.Logged("Ads Status : MaxRewardedVideo : False : TimedOut : True"));
  // One request per second, one unit after the other.
  std::vector<double> at;
  for (auto& x : seen) {
    if (x.e.ev == "ad_request" && x.e.unit != "AdmobAppOpenScript" && x.t > 4) at.push_back(x.t);  // after both sources started
  }
  ASSERT_EQ(at.size(), 9u);
  for (size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], 1, 0.05);
}

TEST_F(Ads, TheSecondsDelayPassSpacesItsNineLoadsHalfASecondApart) {
  s.settings.remoteConfig.latency = {0.1, 0.1};
  s.WriteServer(R"({"AdsLoadingStrategy": 2})");
  Begin();
  s.RunSeconds(10);
  ASSERT_TRUE(s.remoteReady());
  std::vector<double> at;
  for (auto& x : seen) {
    if (x.e.ev == "ad_request" && x.e.unit != "AdmobAppOpenScript" && x.t > 4) at.push_back(x.t);  // after both sources started
  }
  ASSERT_GE(at.size(), 9u);
  for (size_t i = 1; i < 9; ++i) EXPECT_NEAR(at[i] - at[i - 1], 0.5, 0.05);
}

TEST_F(Ads, AnAppOpenAdOlderThanFourHoursIsKeptButNotShown) {
  Begin([](services::AdsSettings&) {}, true);
  s.RunSeconds(12);
  auto& open = *m().AdmobManager->appOpenScript;
  open.Load();
  s.RunSeconds(1);
  ASSERT_TRUE(open.IsAdAvailable());
  open.loadTime -= AdmobAppOpenScript::kMaxAgeSeconds + 3600;  // five hours old
  EXPECT_TRUE(m().IsAppOpenLoaded());
  EXPECT_FALSE(open.IsAdAvailable());
  m().ShowAppOpen();
  EXPECT_FALSE(AdsManager::IsAdShowing);
  EXPECT_TRUE(s.Logged("Ads Call : Admob AppOpen not available : IsAdAvailable : False"));
}

TEST_F(Ads, InTestingModeBothInterstitialsAskForTheSameTestUnit) {
  Begin([](services::AdsSettings&) {}, true);
  s.RunSeconds(3);
  auto& a = *m().AdmobManager;
  EXPECT_EQ(a.intersititialScript->ADID, a.splashInterstitialScript->ADID);
  EXPECT_EQ(a.intersititialScript->ADID, s.settings.ads.adNetworkTest.interstitial);
}

TEST_F(Ads, TheSplashPhaseEndsAtOnceForTheFirstLaunchArgument) {
  Begin();
  s.RunSeconds(0.1);
  m().ShowSplashAd(1, true);
  EXPECT_TRUE(AdsManager::IsSplashAdShown);
}

TEST_F(Ads, ShowingThatThrowsIsReportedAndLeavesNoAdOnScreen) {
  Begin([](services::AdsSettings& a) { a.profile = services::AdsProfile::ThrowsOnShow; });
  std::vector<std::string> errors;
  engine::EventChannel<ErrorEvent>::Of(*s.rt).Subscribe([&](const ErrorEvent& e) { errors.push_back(e.message); });
  s.RunSeconds(12);
  s.ads()->ShowIntersitial("A", InterstitialType::Mediation, false, true);
  EXPECT_FALSE(AdsManager::IsAdShowing);
  bool rewarded = false;
  s.ads()->ShowRewardedVideo("Revive", [&] { rewarded = true; });
  s.RunSeconds(2);
  EXPECT_FALSE(rewarded);
  ASSERT_GE(errors.size(), 2u);
  EXPECT_NE(errors[errors.size() - 2].find("Error On ShowMediationAd: "), std::string::npos);
  EXPECT_NE(errors.back().find("Error On ShowRewardedVideo: "), std::string::npos);
}

}  // namespace
