/*
 * Drives the simulated ad SDK on a virtual clock and checks the order and timing of its callbacks
 * for loads, full-screen shows and banners. The Sdk helper owns the clock, settings and SDK;
 * LoadOne requests an ad and advances time, and Events turns the show callbacks into words that a
 * test compares as one list. Nothing is answered until Run moves the clock, so each wait is chosen
 * around the 1 s latency.
 */
#include "services/ad_sdk_stand_in.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using services::AdKind;
using services::AdsProfile;

// One SDK on a virtual clock; what its callbacks report, in order.
struct Sdk {
  services::ServiceClock clock{services::ServiceClock::Mode::Virtual};
  services::AdsSettings settings;
  std::unique_ptr<services::AdSdkStandIn> sdk;
  std::mutex m;
  std::vector<std::string> events;
  double now = 0;
  explicit Sdk(AdsProfile profile, double fill = 1) {
    // The settings are filled in before the SDK is constructed from them.
    settings.profile = profile;
    settings.fillRate = fill;
    settings.latency = {1, 1};
    sdk = std::make_unique<services::AdSdkStandIn>("test ads", "Test Network", settings, clock, 7);
  }
  void Note(std::string e) {
    std::lock_guard l(m);
    events.push_back(std::move(e));
  }
  void Run(double seconds) {
    // Advance takes the absolute time, so now carries over between calls. Time moves in quarter
    // seconds and a length between steps is rounded up: Run(0.6) advances 0.75 s.
    for (double t = 0; t < seconds; t += 0.25) clock.Advance(now += 0.25);
  }
  uint64_t LoadOne(AdKind kind) {
    // The result is shared with the callback because an answer can arrive after LoadOne has
    // returned, as with the Slow profile; a local variable would be gone by then.
    auto got = std::make_shared<std::atomic<uint64_t>>(0);
    sdk->Load(kind, "unit", [this, got](uint64_t ad, const services::AdError& e) {
      *got = ad;
      Note(ad ? "loaded" : "failed " + std::to_string(e.code));
    });
    // Two seconds cover the 1 s latency. The result is 0 both for a failed load and for one still
    // unanswered, so tests tell them apart by the recorded events.
    Run(2);
    return *got;
  }
  services::FullScreenEvents Events() {
    // The callbacks are matched by position: opened, failed to show, paid, rewarded, closed.
    return {[this] { Note("opened"); }, [this](const services::AdError& e) { Note("failedToShow " + std::to_string(e.code)); },
            [this](const services::PaidValue& v) { Note(v.valueMicros > 0 && v.currencyCode == "USD" ? "paid" : "bad paid"); },
            [this](const services::AdReward&) { Note("rewarded"); }, [this] { Note("closed"); }};
  }
};

TEST(AdSdkStandIn, ARewardedAdOpensPaysAndGrantsOnlyWhenWatchedToTheEnd) {
  Sdk s(AdsProfile::Normal);
  bool initialised = false;
  s.sdk->Initialize([&] { initialised = true; });
  s.Run(0.5);
  EXPECT_FALSE(initialised);  // answers after its latency
  s.Run(1);
  EXPECT_TRUE(initialised);
  uint64_t ad = s.LoadOne(AdKind::Rewarded);
  ASSERT_NE(ad, 0u);
  EXPECT_EQ(s.sdk->ReadyAd("unit"), ad);
  s.sdk->Show(ad, s.Events());
  EXPECT_FALSE(s.sdk->CanShow(ad));  // used up
  s.Run(s.settings.fullScreenSeconds + 1);  // closes by itself after the countdown
  EXPECT_EQ(s.events, (std::vector<std::string>{"loaded", "opened", "paid", "rewarded", "closed"}));
  // Closed early by the player: no reward.
  s.events.clear();
  // From here a shown ad stays up until CloseShowing, so the test can end it before the reward is
  // earned.
  s.sdk->SetClosesByItself(false);
  ad = s.LoadOne(AdKind::Rewarded);
  s.sdk->Show(ad, s.Events());
  s.Run(1);
  ASSERT_TRUE(s.sdk->Showing());
  s.sdk->CloseShowing();
  s.Run(1);
  EXPECT_EQ(s.events, (std::vector<std::string>{"loaded", "opened", "paid", "closed"}));
}

TEST(AdSdkStandIn, EachChaosProfileBendsLoadsOrShows) {
  {
    Sdk s(AdsProfile::NoFill);
    EXPECT_EQ(s.LoadOne(AdKind::Interstitial), 0u);
    EXPECT_EQ(s.events, std::vector<std::string>{"failed 3"});
  }
  {
    Sdk s(AdsProfile::Slow);
    EXPECT_EQ(s.LoadOne(AdKind::Interstitial), 0u);
    EXPECT_TRUE(s.events.empty());
    // LoadOne has already run 2 s, so this reaches 31 s, just past the answer due at 30 s.
    s.Run(29);
    EXPECT_EQ(s.events, std::vector<std::string>{"loaded"});  // 30 s after the request
  }
  {
    Sdk s(AdsProfile::NeverAnswers);
    bool initialised = false;
    s.sdk->Initialize([&] { initialised = true; });
    EXPECT_EQ(s.LoadOne(AdKind::Interstitial), 0u);
    s.Run(600);
    // Only loads go unanswered under this profile; initialisation still completes.
    EXPECT_TRUE(initialised);
    EXPECT_TRUE(s.events.empty());
  }
  {
    Sdk s(AdsProfile::ThrowsOnShow);
    uint64_t ad = s.LoadOne(AdKind::Interstitial);
    EXPECT_THROW(s.sdk->Show(ad, s.Events()), std::runtime_error);
  }
  {
    Sdk s(AdsProfile::FailsToShow);
    uint64_t ad = s.LoadOne(AdKind::Interstitial);
    // Unlike the throwing profile, this failure arrives through the callback, and neither "opened"
    // nor "closed" is reported.
    s.sdk->Show(ad, s.Events());
    s.Run(1);
    EXPECT_EQ(s.events, (std::vector<std::string>{"loaded", "failedToShow 4"}));
  }
}

TEST(AdSdkStandIn, TheFillRateDecidesLoadsFromTheSeed) {
  // A new SDK for each rate restarts the random sequence, which is why the same rate gives the
  // same count again below.
  auto fills = [](double rate) {
    Sdk s(AdsProfile::Normal, rate);
    int filled = 0;
    for (int i = 0; i < 200; ++i) filled += s.LoadOne(AdKind::Banner) != 0;
    return filled;
  };
  EXPECT_EQ(fills(0), 0);
  EXPECT_EQ(fills(1), 200);
  int half = fills(0.5);
  // Of 200 loads at 0.5 about 100 should fill, with a standard deviation near 7, so the bounds lie
  // about four deviations away.
  EXPECT_GT(half, 70);
  EXPECT_LT(half, 130);
  EXPECT_EQ(fills(0.5), half);  // replays
}

TEST(AdSdkStandIn, ABannerPaysOnceAndSitsWhereItWasPlaced) {
  Sdk s(AdsProfile::Normal);
  uint64_t ad = s.LoadOne(AdKind::Banner);
  int paid = 0;
  s.sdk->PlaceBanner(ad, 1, [&](const services::PaidValue&) { ++paid; });
  // Placing the same ad again moves it instead of adding a second banner: the anchor becomes -1
  // and the coordinates apply. The payment is not repeated either.
  s.sdk->PlaceBannerAt(ad, 10.5f, 20, [&](const services::PaidValue&) { ++paid; });
  s.Run(1);
  EXPECT_EQ(paid, 1);
  auto banners = s.sdk->Banners();
  ASSERT_EQ(banners.size(), 1u);
  EXPECT_EQ(banners[0].anchor, -1);
  EXPECT_EQ(banners[0].x, 10.5f);
  s.sdk->RemoveBanner(ad);
  EXPECT_TRUE(s.sdk->Banners().empty());
}

TEST(AdSdkStandIn, ABannerItKeepsLoadedTriesAgainAfterEachFailureUntilItFills) {
  Sdk s(AdsProfile::Normal, 0.3);
  struct Answer {
    double at;
    bool filled;
    double retryIn;
  };
  std::vector<Answer> answers;
  s.sdk->LoadBanner(AdKind::Banner, "unit", [&](uint64_t ad, const services::AdError& e) {
    std::lock_guard l(s.m);
    answers.push_back({s.clock.Now(), ad != 0, e.retryIn});
  });
  s.Run(400);
  std::lock_guard l(s.m);
  // With no failed load the loop below would have nothing to check.
  ASSERT_GE(answers.size(), 2u) << "the seed should fail the first load";
  EXPECT_TRUE(answers.back().filled);
  for (size_t i = 0; i + 1 < answers.size(); ++i) {
    ASSERT_FALSE(answers[i].filled) << i;
    EXPECT_EQ(answers[i].retryIn, services::AdSdkStandIn::BannerRetryDelay(static_cast<int>(i) + 1));
    // A failure at time t is followed by the next answer at t + retryIn + 1. The 0.3 s tolerance
    // leaves room for the clock's quarter-second steps.
    EXPECT_NEAR(answers[i + 1].at - answers[i].at, answers[i].retryIn + 1, 0.3) << i;  // + the latency
  }
  EXPECT_EQ(services::AdSdkStandIn::BannerRetryDelay(9), 64);
}

}  // namespace
