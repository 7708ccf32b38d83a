#include <gtest/gtest.h>

#include "engine/event_channel.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "mediation/ad_event.h"
#include "mediation/ads_manager.h"
#include "services/ad_views.h"
#include "tests/support/service_runtime.h"

using namespace TarnwickMediation;

namespace {

// Stands for the game behind the ads: counts its frames and the presses it sees.
struct GameProbe : engine::Component {
  int updates = 0, presses = 0;
  void Update() override {
    ++updates;
    presses += runtime().input().down();
  }
};

// The services with fast, always-filling SDKs, their views on screen as in
// `play`, started and run until every unit has loaded.
struct AdViewsTest : ::testing::Test {
  ServiceRuntime s;
  services::AdViews* views = nullptr;
  GameProbe* game = nullptr;
  std::vector<AdEvent> seen;
  int rewards = 0;

  void SetUp() override {
    s.settings.ads.latency = {0.1, 0.1};
    s.settings.ads.fillRate = 1;
    s.settings.ads.fullScreenSeconds = 2;
    s.Build();
    services::ShowAdViews(*s.rt);
    views = s.rt->Find("Ad Views")->GetComponent<services::AdViews>().get();
    game = &s.rt->CreateObject("Game").AddComponent<GameProbe>();
    engine::EventChannel<AdEvent>::Of(*s.rt).Subscribe([this](const AdEvent& e) { seen.push_back(e); });
    s.ads()->StartMediationPlugin();
    s.RunSeconds(8);
    // The start-up's app-open ad waits for the player too.
    ASSERT_TRUE(Active(views->fullScreen));
    EXPECT_EQ(views->kindLabel->text, "APP-OPEN AD");
    s.RunSeconds(2);
    Tap(CloseButtonCentre());
    s.RunSeconds(2);
    ASSERT_FALSE(Active(views->fullScreen));
    seen.clear();
    ASSERT_TRUE(s.ads()->IsInterstitialLoaded());
    ASSERT_TRUE(s.ads()->IsRewardedVideoLoaded());
  }
  void Frame() { s.rt->Frame(1.0f / 60); }
  void Tap(engine::Vector2 p) {
    s.rt->input().Push({engine::PointerEvent::Kind::Down, p});
    Frame();
    s.rt->input().Push({engine::PointerEvent::Kind::Up, p});
    Frame();
  }
  bool Active(const engine::Ref<engine::GameObject>& go) const { return go && go->activeInHierarchy(); }
  engine::Vector2 CloseButtonCentre() const { return views->closeButton->GetComponent<engine::Image>()->rect().center(); }
  int Count(const std::string& ev) const {
    int n = 0;
    for (auto& e : seen) n += e.ev == ev;
    return n;
  }
  void ShowRewarded() {
    s.ads()->ShowRewardedVideo("Revive", [this] { ++rewards; });
    Frame();
  }
};

TEST_F(AdViewsTest, AFullScreenAdTakesEveryPressAndHoldsTheGameUntilThePlayerClosesIt) {
  s.ads()->ShowIntersitial("RestartBtn", InterstitialType::Mediation, false, true);
  Frame();
  ASSERT_TRUE(Active(views->fullScreen));
  EXPECT_TRUE(s.rt->worldPaused());
  EXPECT_EQ(views->kindLabel->text, "INTERSTITIAL AD");
  // While the countdown runs there is no close button, and a press anywhere is the ad's.
  EXPECT_FALSE(Active(views->closeButton));
  EXPECT_EQ(views->countdown->text, "Close in 2");
  int updates = game->updates;
  Tap({540, 1170});
  Tap({100, 100});
  s.RunSeconds(2.1);
  EXPECT_EQ(game->updates, updates);
  EXPECT_EQ(game->presses, 0);
  EXPECT_TRUE(Active(views->fullScreen));
  // The close button shows where the countdown was, and a press reaches it.
  ASSERT_TRUE(Active(views->closeButton));
  EXPECT_EQ(views->countdown->text, "");
  engine::Vector2 close = CloseButtonCentre();
  EXPECT_EQ(s.rt->GetSystem<engine::UISystem>().Raycast(close), views->closeButton->GetComponent<engine::Image>().get());
  Tap(close);
  EXPECT_FALSE(Active(views->fullScreen));
  EXPECT_FALSE(s.rt->worldPaused());
  EXPECT_EQ(game->presses, 0);
  s.RunSeconds(1.5);
  EXPECT_GT(game->updates, updates);
  EXPECT_EQ(Count("ad_closed"), 1);
  EXPECT_FALSE(AdsManager::IsAdShowing);
  // The game has its presses back.
  Tap({540, 1170});
  EXPECT_EQ(game->presses, 1);
}

TEST_F(AdViewsTest, ARewardedAdSaysItRewardsOnlyAtTheEndAndClosingEarlyEarnsNothing) {
  ShowRewarded();
  ASSERT_TRUE(Active(views->fullScreen));
  EXPECT_EQ(views->kindLabel->text, "REWARDED VIDEO");
  ASSERT_TRUE(Active(views->closeButton));  // a rewarded ad may be skipped at once
  EXPECT_EQ(views->closeLabel->text, views->closeEarlyText);
  ASSERT_TRUE(views->rewardNote->gameObject().activeInHierarchy());
  EXPECT_EQ(views->rewardNote->text.rfind(views->watchToEarnText, 0), 0u);
  s.RunSeconds(1);
  Tap(CloseButtonCentre());
  s.RunSeconds(2);
  EXPECT_FALSE(Active(views->fullScreen));
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(Count("ad_reward"), 0);

  s.RunSeconds(2);  // reloaded
  ShowRewarded();
  s.RunSeconds(2.1);
  EXPECT_EQ(views->rewardNote->text, views->rewardEarnedText);
  EXPECT_EQ(views->closeLabel->text, views->closeText);
  Tap(CloseButtonCentre());
  s.RunSeconds(1);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(Count("ad_reward"), 1);
}

TEST_F(AdViewsTest, BannersSitAtTheirAnchorsOrAtTheFixedPositionFromTheTopLeft) {
  const engine::Rect screen = engine::RectTransform::RectOf(*views->fullScreen);
  s.ads()->ShowBanner(BannerType::Both, BannerPosition::TopCenter, true);
  Frame();
  ASSERT_TRUE(Active(views->banner) && Active(views->squareBanner));
  engine::Rect banner = views->banner->GetComponent<engine::RectTransform>()->rect();
  engine::Rect square = views->squareBanner->GetComponent<engine::RectTransform>()->rect();
  EXPECT_FLOAT_EQ(banner.y, 0);  // bottom centre
  EXPECT_FLOAT_EQ(banner.center().x, screen.center().x);
  EXPECT_FLOAT_EQ(square.yMax(), screen.yMax());  // top centre
  EXPECT_FLOAT_EQ(square.center().x, screen.center().x);
  EXPECT_EQ(banner.size(), views->bannerSize);

  s.ads()->ShowBanner(BannerType::NONE, BannerPosition::TopCenter, true);
  Frame();
  EXPECT_FALSE(Active(views->banner) || Active(views->squareBanner));

  AdsManager::Current()->UseSimpleBannerFixedPosition = true;
  AdsManager::Current()->SimpleBannerPosition = {10.7f, 20.2f};
  s.ads()->ShowBanner(BannerType::SimpleBanner, BannerPosition::TopLeft, true);
  Frame();
  banner = views->banner->GetComponent<engine::RectTransform>()->rect();
  EXPECT_FLOAT_EQ(banner.x, 10.7f);
  EXPECT_FLOAT_EQ(banner.yMax(), screen.yMax() - 20.2f);
}

}  // namespace
