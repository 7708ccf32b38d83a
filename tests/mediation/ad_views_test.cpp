/*
 * Checks the views that stand in for real ads on screen: that they cover and pause the game, take
 * its presses, close by their button and place banners. The fixture brings the services up with
 * short, certain loads, closes the app-open ad of the start-up and clears the event log, so each
 * test begins with ads loaded and nothing showing. Most tests push pointer events straight into
 * the input; the last goes through a window and compares saved screenshots, so drawing and mouse
 * mapping are covered too.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstring>

#include "engine/event_channel.h"
#include "engine/platform/sdl_platform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "mediation/ad_event.h"
#include "mediation/ads_manager.h"
#include "services/ad_views.h"
#include "tests/support/png_image.h"
#include "tests/support/service_runtime.h"

using namespace TarnwickMediation;

namespace {

// Stands for the game behind the ads: counts its frames and the presses it sees.
struct GameProbe : engine::Component {
  // Both counters move only in Update, so a paused world freezes them together. A press is counted
  // in the frame it goes down, not while it is held.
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

  // The order matters: settings go in before Build, and the views and the listener are in place
  // before the plugin starts. A failed ASSERT in here also keeps the test body from running.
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
    // Waits out the 2 s countdown, as the close button appears only then. The wait after the tap
    // covers the second for which an ad still counts as showing once closed.
    s.RunSeconds(2);
    Tap(CloseButtonCentre());
    s.RunSeconds(2);
    ASSERT_FALSE(Active(views->fullScreen));
    // Drops the start-up's own events, so Count sees only what the test itself causes.
    seen.clear();
    ASSERT_TRUE(s.ads()->IsInterstitialLoaded());
    ASSERT_TRUE(s.ads()->IsRewardedVideoLoaded());
  }
  void Frame() { s.rt->Frame(1.0f / 60); }
  // Press and release get a frame each, as a real tap would, so the interface sees the button go
  // down before it comes up.
  void Tap(engine::Vector2 p) {
    s.rt->input().Push({engine::PointerEvent::Kind::Down, p});
    Frame();
    s.rt->input().Push({engine::PointerEvent::Kind::Up, p});
    Frame();
  }
  // An empty reference counts as not active, so views that do not exist need no check of their
  // own.
  bool Active(const engine::Ref<engine::GameObject>& go) const { return go && go->activeInHierarchy(); }
  engine::Vector2 CloseButtonCentre() const { return views->closeButton->GetComponent<engine::Image>()->rect().center(); }
  int Count(const std::string& ev) const {
    int n = 0;
    for (auto& e : seen) n += e.ev == ev;
    return n;
  }
  void ShowRewarded() {
    s.ads()->ShowRewardedVideo("Revive", [this] { ++rewards; });
    // One frame lets the views catch up with the request before a test looks at them.
    Frame();
  }
};

TEST_F(AdViewsTest, AFullScreenAdTakesEveryPressAndHoldsTheGameUntilThePlayerClosesIt) {
  s.ads()->ShowIntersitial("RestartBtn", InterstitialType::Mediation, false, true);
  Frame();
  ASSERT_TRUE(Active(views->fullScreen));
  EXPECT_TRUE(s.rt->worldPaused());
  EXPECT_EQ(views->kindLabel->text, "INTERSTITIAL AD");
  EXPECT_FALSE(Active(views->rewardNote));
  // While the countdown runs there is no close button, and a press anywhere is the ad's.
  EXPECT_FALSE(Active(views->closeButton));
  EXPECT_EQ(views->countdown->text, "Close in 2");
  // Taken once the ad is up. If the number is unchanged after the taps and 2.1 s of frames, the
  // game was not updated at all in between.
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
  // The raycast must return the button itself: its label, or a panel laid over it, would otherwise
  // swallow the press.
  EXPECT_EQ(s.rt->GetSystem<engine::UISystem>().Raycast(close), views->closeButton->GetComponent<engine::Image>().get());
  Tap(close);
  EXPECT_FALSE(Active(views->fullScreen));
  EXPECT_FALSE(s.rt->worldPaused());
  // The release frame of the closing tap comes after the ad has gone, yet the tap must not leak
  // through to the game.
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
  EXPECT_EQ(views->closeLabel->text, views->skipText);
  ASSERT_TRUE(Active(views->rewardNote));
  EXPECT_EQ(views->rewardTitle->text, views->rewardInText + "2");
  EXPECT_EQ(views->rewardHint->text, views->skipHintText);
  s.RunSeconds(1);
  // Closed at 1 s of 2, before the reward is earned. The wait that follows is long enough for a
  // reward given late to show up.
  Tap(CloseButtonCentre());
  s.RunSeconds(2);
  EXPECT_FALSE(Active(views->fullScreen));
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(Count("ad_reward"), 0);

  s.RunSeconds(2);  // reloaded
  ShowRewarded();
  s.RunSeconds(2.1);
  EXPECT_EQ(views->rewardTitle->text, views->rewardEarnedText);
  EXPECT_EQ(views->rewardHint->text, views->collectHintText);
  EXPECT_EQ(views->closeLabel->text, views->closeText);
  Tap(CloseButtonCentre());
  // The reward is paid half a second after it is earned, so a check right after the tap could come
  // too early.
  s.RunSeconds(1);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(Count("ad_reward"), 1);
}

TEST_F(AdViewsTest, BannersSitAtTheirAnchorsOrAtTheFixedPositionFromTheTopLeft) {
  // Taken from the full-screen view, so the edges are in the same units as the banners'
  // rectangles. Here y grows upwards: 0 is the bottom edge and yMax the top.
  const engine::Rect screen = engine::RectTransform::RectOf(*views->fullScreen);
  // The requested position moves the square banner alone; the simple one stays at the bottom
  // centre unless a fixed position is switched on.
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
  // The fixed position keeps its fractions here. Its y counts down from the top edge, so it is the
  // banner's upper side that lies 20.2 below the top of the screen.
  EXPECT_FLOAT_EQ(banner.x, 10.7f);
  EXPECT_FLOAT_EQ(banner.yMax(), screen.yMax() - 20.2f);
}

// A frame of the window, saved and read back.
const std::filesystem::path& Saved(engine::SdlPlatform& platform, const std::filesystem::path& file) {
  platform.SaveScreenshot(file);
  return file;
}
// A base class is constructed before any member or body, so the screenshot is taken inside the
// base's argument: Saved writes the file and hands the same path on to be read.
struct Shot : PngImage {
  Shot(engine::SdlPlatform& platform, const std::filesystem::path& file) : PngImage(Saved(platform, file)) {}
};

// Allows for rounding on the way to the file: a wanted 0.18 is 45.9 of 255, so 42 to 49 pass.
bool Near(std::array<int, 3> got, engine::Color want) {
  return std::abs(got[0] - want.r * 255) < 4 && std::abs(got[1] - want.g * 255) < 4 && std::abs(got[2] - want.b * 255) < 4;
}

// Drawn in a window (SDL's offscreen driver) at a quarter of the reference
// size, with a plain canvas standing for the game: the ad covers the game,
// its close button is drawn where it sits, and a click of the window's mouse
// there closes it.
TEST_F(AdViewsTest, TheAdIsDrawnOverTheGameAndAClickOnItsCloseButtonClosesIt) {
  const engine::Color gameColour{0.18f, 0.38f, 0.31f, 1}, gold{0xf4 / 255.f, 0xb4 / 255.f, 0x1a / 255.f, 1};
  auto& backdrop = s.rt->CreateObject("Game Screen");
  backdrop.AddComponent<engine::Canvas>();
  auto& fill = s.rt->CreateObject("Fill", &backdrop.transform());
  // Stretched over the whole canvas, so the game has one known colour wherever a pixel is sampled.
  fill.AddComponent<engine::RectTransform>().Stretch();
  fill.AddComponent<engine::Image>().color = gameColour;
  engine::WindowOptions o;
  o.offscreen = true;
  o.audio = false;
  o.width = 270;
  o.height = 585;
  engine::SdlPlatform platform(*s.rt, o);
  // Throws away the events that opening the window queued, so PumpEvents later delivers only the
  // clicks made below.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  const TempDir& dir = s.dir;
  // From reference units, with y upwards, to window pixels, with y downwards, at a quarter of the
  // size: the centre (540, 1170) becomes (135, 292), the half pixel cut off.
  auto pixelOf = [&](engine::Vector2 reference) {
    return std::array<int, 2>{static_cast<int>(reference.x / 4), static_cast<int>((2340 - reference.y) / 4)};
  };

  Frame();
  Shot game(platform, dir / "game.png");
  ASSERT_NE(game.s, nullptr) << IMG_GetError();
  s.ads()->ShowIntersitial("RestartBtn", InterstitialType::Mediation, false, true);
  Frame();
  Shot counting(platform, dir / "counting.png");
  // The comparison with the plain game shows that the ad covers nearly all of it, not just a panel
  // in the middle.
  EXPECT_GT(counting.ShareDifferentFrom(game), 0.9);
  s.RunSeconds(2.1);
  Shot closable(platform, dir / "closable.png");
  engine::Rect button = views->closeButton->GetComponent<engine::Image>()->rect();
  // Twelve units are three pixels in from the left edge. The same pixel is read in three shots:
  // not gold while counting, gold once closable, the game's colour after closing.
  auto [bx, by] = pixelOf({button.x + 12, button.center().y});  // the button's face, clear of its label
  EXPECT_TRUE(Near(closable.At(bx, by), gold));
  EXPECT_FALSE(Near(counting.At(bx, by), gold));  // no button while the countdown runs

  auto [cx, cy] = pixelOf(button.center());
  // Each event goes through SDL's queue and gets its own frame, so the down is handled before the
  // up arrives.
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    PushMouseButton(type, cx, cy);
    platform.PumpEvents();
    Frame();
  }
  Shot after(platform, dir / "after.png");
  EXPECT_FALSE(Active(views->fullScreen));
  EXPECT_TRUE(Near(after.At(bx, by), gameColour));
  // Nearly every pixel must match the first shot again, so no part of the ad may stay behind.
  EXPECT_LT(after.ShareDifferentFrom(game), 0.01);
}

}  // namespace
