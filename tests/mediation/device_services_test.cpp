/*
 * Checks the device-side parts of the mediation layer: log printing, stored ad settings, the
 * internet watch, dialogs, toasts, platform failures and timed requests. Each test builds a small
 * runtime and moves it on by frames or seconds, so timing follows simulated time and not the
 * clock. The internet watch runs against a recording platform whose state the test controls, while
 * the dialog and device tests use the desktop platform and look for its objects in the scene.
 * Several cases depend on how many seconds have already run, so an added frame or a changed
 * duration shifts what they prove.
 */
#include <gtest/gtest.h>

#include "engine/application_events.h"
#include "engine/input.h"
#include "engine/prefs.h"
#include "mediation/custom_ads_script.h"
#include "mediation/game_links.h"
#include "mediation/internet_checker.h"
#include "mediation/low_memory_script.h"
#include "mediation/print.h"
#include "mediation/request_time_out.h"
#include "services/desktop_platform.h"
#include "tests/support/files.h"
#include "tests/support/service_runtime.h"

using namespace TarnwickMediation;

namespace {

// A platform that records what was asked of it.
struct FakePlatform : services::DevicePlatform {
  bool reachable = true;
  int alerts = 0, settingsOpened = 0;
  // The alert's callback is kept, not run, so a test decides how long the alert stays open.
  std::function<void()> pressOk;
  std::string toast;
  void ShowToast(const std::string& m) override { toast = m; }
  void ShowAlert(const std::string&, const std::string&, const std::string&, std::function<void()> ok) override {
    ++alerts;
    pressOk = ok;
  }
  void OpenNetworkSettings() override { ++settingsOpened; }
  std::string AdvertisingId() override { throw std::runtime_error("no id here"); }
  bool IsReachable() override { return reachable; }
  void OpenAddress(const std::string&) override {}
};

TEST(Print, JoinsItsPartsAndWritesOnlyWhenItsSwitchIsOn) {
  // An empty part in the middle keeps both of its separators, while an empty first part leaves
  // none, so the second result starts directly with "a".
  EXPECT_EQ(Print::Join({"Ads Call", "", "x"}), "Ads Call :  : x");
  EXPECT_EQ(Print::Join({"", "a", "b"}), "a : b");
  ServiceRuntime s;
  s.Build();
  Print::Message({Print::adcall, "before"});
  s.sdk()->InTestingMode = true;  // the switch before the remote settings are in
  Print::Message({Print::adcall, "testing"});
  s.sdk()->pluginsInitializerScript->FirebaseInitialized = true;  // then the remote verbose flag decides
  // InTestingMode is still true here; the line is dropped because the remote flag alone counts
  // once FirebaseInitialized is set.
  Print::Message({Print::adcall, "remote off"});
  s.ads()->SHOW_VERBOSE = true;
  Print::Message({Print::adcall, "remote on"});
  EXPECT_EQ(s.log, (std::vector<std::string>{"Ads Call : testing", "Ads Call : remote on"}));
}

// The count rises in StartMediationPlugin, not in Build: the first launch reads 0 and then 1, the
// second 1 and then 2.
TEST(StoredAdSettings, TheLaunchCounterCountsEveryStartFromZero) {
  TempDir tmp("services-launch-counter");
  std::filesystem::path data = tmp.path();
  for (int launch = 1; launch <= 2; ++launch) {
    // Both rounds share the data directory, and the runtime ends with each round, so the second
    // can know the count only from what was stored.
    ServiceRuntime s(1, data);
    s.Build();
    EXPECT_EQ(CustomAdsScript::SeassionNumber(), launch - 1);
    s.ads()->StartMediationPlugin();
    EXPECT_EQ(CustomAdsScript::SeassionNumber(), launch);
  }
}

// The setting is compared with exactly 1, not tested for non-zero: 2 and -1 count as off, and so
// does a missing value.
TEST(StoredAdSettings, TheInternetDialogueSwitchIsOnOnlyForAStoredOne) {
  engine::Runtime rt;
  EXPECT_FALSE(CustomAdsScript::ShowInternetDialogue());
  for (auto [stored, on] : {std::pair{0, false}, {2, false}, {-1, false}, {1, true}}) {
    engine::PlayerPrefs::SetInt("InternetDialogueValue", stored);
    EXPECT_EQ(CustomAdsScript::ShowInternetDialogue(), on) << stored;
  }
  CustomAdsScript::SetShowInternetDialogue(false);
  // The default of 9 tells a written 0 from a key that was never stored.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("InternetDialogueValue", 9), 0);
}

// The misses include direct neighbours, 11 beside 10 and 49 and 51 beside 50, so a range or
// rounding rule would fail. For a milestone the result is the event name, such as level_10.
TEST(AdsFacade, AttributionMilestonesAreTheTenListedLevels) {
  for (int level : {0, 6, 11, 49, 51}) EXPECT_FALSE(CustomAdsScript::AdjustMilestone(level)) << level;
  EXPECT_EQ(CustomAdsScript::AdjustMilestone(10), "level_10");
  EXPECT_EQ(CustomAdsScript::AdjustMilestone(1), "level_1");
  EXPECT_EQ(CustomAdsScript::AdjustMilestone(50), "level_50");
}

TEST(AdsFacade, BeforeStartUpNothingIsLoadedAndNoRewardIsPaid) {
  ServiceRuntime s;
  s.Build();
  bool rewarded = false;
  s.ads()->ShowRewardedVideo("Revive", [&] { rewarded = true; });
  s.ads()->ShowIntersitial("LevelCompleteClaimBtn", InterstitialType::Mediation, true, true);
  // One second of frames gives a delayed reward callback the chance to fire before the check.
  s.RunSeconds(1);
  EXPECT_FALSE(rewarded);
  EXPECT_FALSE(s.ads()->IsRewardedVideoLoaded());
  EXPECT_FALSE(s.ads()->IsInterstitialLoaded());
  // Its defaults, in the order of the remote keys.
  auto defaults = s.ads()->AddRemoteConfigDefaultValues();
  // Checked with ASSERT because the lines below index up to 10 and would read past the end of a
  // shorter list.
  ASSERT_EQ(defaults.size(), 11u);
  EXPECT_EQ(defaults[0].first, "Reviewbool");
  EXPECT_EQ(defaults[3].first, "AdTime");
  EXPECT_EQ(defaults[3].second.DoubleValue(), 20);
  EXPECT_EQ(defaults[5].second.LongValue(), 0);
  EXPECT_EQ(defaults[10].first, "ShowNoThanksBtn");
}

// Starts each test with the checker running and the device offline, but with the watch not yet
// armed.
struct Watch : ::testing::Test {
  ServiceRuntime s;
  FakePlatform* platform = nullptr;
  InternetChecker* checker = nullptr;
  void SetUp() override {
    auto fake = std::make_unique<FakePlatform>();
    // The raw pointer is taken before ownership moves to the service hub, and is valid only while
    // the hub keeps this platform.
    platform = fake.get();
    s.Build();
    services::ServiceHub::Of(*s.rt).SetPlatform(std::move(fake));
    checker = s.sdk()->gameObject().GetComponent<InternetChecker>().get();
    // The interval is set before the first frame, which runs the checker's Start.
    checker->TimeCheckAterTime = 5;
    s.rt->Frame(1.0f / 60);  // the checker's Start
    platform->reachable = false;
  }
  // An alert needs both the stored dialogue setting and the checker's static flag. Passing false
  // leaves the flag on, so the setting alone is what holds the alert back.
  void Arm(bool dialogueSetting) {
    CustomAdsScript::SetShowInternetDialogue(dialogueSetting);
    InternetChecker::StartCheckingInternetConnection = true;
  }
};

TEST_F(Watch, WithTheRemoteSettingOffNoAlertIsEverShown) {
  Arm(false);
  // Thirty seconds cover six intervals of five, so one missed check could not hide an alert.
  s.RunSeconds(30);
  EXPECT_EQ(platform->alerts, 0);
}

TEST_F(Watch, OfflineTheAlertComesOnceTheIntervalHasPassedAndNeverStacks) {
  s.RunSeconds(2);
  Arm(true);
  s.RunSeconds(2.9);  // 4.9 s since the checker started
  EXPECT_EQ(platform->alerts, 0);
  s.RunSeconds(0.2);
  EXPECT_EQ(platform->alerts, 1);
  s.RunSeconds(20);
  EXPECT_EQ(platform->alerts, 1) << "no second alert over an open one";
  // Pressing the button opens the network settings and allows alerts again; 5.1 seconds later the
  // next interval has passed.
  platform->pressOk();
  EXPECT_EQ(platform->settingsOpened, 1);
  s.RunSeconds(5.1);
  EXPECT_EQ(platform->alerts, 2) << "still offline: the alert comes back";
  platform->pressOk();
  // Twenty seconds online span several intervals, so the unchanged count shows that reachability
  // is checked each time.
  platform->reachable = true;
  s.RunSeconds(20);
  EXPECT_EQ(platform->alerts, 2);
}

TEST(DesktopAlert, PausesTheWorldUntilItsButtonIsClicked) {
  ServiceRuntime s;
  s.Build();
  // An ordinary component on its own object, used to observe the pause from the game's side: its
  // updates must stop, and it must be told once of the pause and once of the resume.
  struct Counter : engine::Component {
    int updates = 0, pauses = 0, resumes = 0;
    void Update() override { ++updates; }
    void OnApplicationPause(bool p) override { ++(p ? pauses : resumes); }
  };
  Counter& counter = s.rt->CreateObject("Counter").AddComponent<Counter>();
  s.rt->Frame(1.0f / 60);
  bool ok = false;
  s.sdk()->ShowDialog([&] { ok = true; });
  // Read without running a frame, so the pause must take effect within ShowDialog itself.
  EXPECT_EQ(counter.pauses, 1);
  double time = s.rt->time().time;
  int updates = counter.updates;
  s.RunSeconds(2);
  // Exact equality is intended: paused frames add nothing to game time.
  EXPECT_EQ(s.rt->time().time, time);
  EXPECT_EQ(counter.updates, updates);
  ASSERT_NE(s.rt->Find("Alert Dialog"), nullptr);
  // A press outside the button does nothing; the button (centre of the
  // reference screen, 240 px below) closes it.
  for (engine::Vector2 at : {engine::Vector2{100, 300}, engine::Vector2{540, 930}}) {
    // Press and release go into separate frames. Input must still be read while the world is
    // paused, or the dialog could not be closed.
    s.rt->input().Push({engine::PointerEvent::Kind::Down, at});
    s.rt->Frame(1.0f / 60);
    s.rt->input().Push({engine::PointerEvent::Kind::Up, at});
    s.rt->Frame(1.0f / 60);
  }
  EXPECT_TRUE(ok);
  EXPECT_EQ(counter.resumes, 1);
  EXPECT_FALSE(s.rt->worldPaused());
  // The world resumes with the click, but the dialog object is expected to be gone only after one
  // more frame, which also moves game time on.
  s.rt->Frame(1.0f / 60);
  EXPECT_EQ(s.rt->Find("Alert Dialog"), nullptr);
  EXPECT_GT(s.rt->time().time, time);
}

TEST(DeviceServices, PlatformCallsThatFailAreLoggedAndTheGameGoesOn) {
  ServiceRuntime s;
  s.settings.device.advertisingId = "";
  s.Build();
  s.sdk()->InTestingMode = true;
  // The platform throws for an empty id; the caller gets an empty string and the reason appears in
  // the log.
  EXPECT_EQ(SDKManager::GetAndroidAdvertiserId(), "");
  EXPECT_TRUE(s.Logged("Error In : GetAndroidAdvertiserId : this device has no advertising id")) << s.AllLog();
  std::vector<std::string> actions;
  // The unchecked cast is valid because no other platform was installed in this test.
  static_cast<services::DesktopPlatform&>(SDKManager::Platform()).onAction = [&](const std::string& a) {
    actions.push_back(a);
  };
  GameLinks::Instance->RateUs = "file:///etc/passwd";
  s.ads()->OpenLink_RateUs();
  EXPECT_TRUE(s.Logged("Error In : OpenURL : not a web address: 'file:///etc/passwd'")) << s.AllLog();
  // Even where opening is allowed, only a player's click opens a page.
  static_cast<services::DesktopPlatform&>(SDKManager::Platform()).allowOpeningAddresses = true;
  s.ads()->OpenLink_PrivacyPolicy();
  s.sdk()->OpenInternetSettings();
  // The refused file address leaves no entry, so the list starts with the privacy page.
  EXPECT_EQ(actions, (std::vector<std::string>{"open https://example.com/tetherline/privacy (not opened here)",
                                                "open the network settings"}));
  SDKManager::ShowToast("No Video Available");
  EXPECT_NE(s.rt->Find("Toast"), nullptr);
  // The extra tenth of a second carries the run past the toast's lifetime.
  s.RunSeconds(services::DesktopPlatform::kToastSeconds + 0.1);
  EXPECT_EQ(s.rt->Find("Toast"), nullptr);
}

TEST(DeviceServices, TheAdvertisingIdAndReachabilityComeFromTheSettings) {
  ServiceRuntime s;
  s.settings.device.advertisingId = "abc-123";
  s.settings.device.reachability = "off";
  s.Build();
  EXPECT_EQ(SDKManager::GetAndroidAdvertiserId(), "abc-123");
  EXPECT_FALSE(SDKManager::Platform().IsReachable());
}

// At half speed 3.9 seconds count as 1.95, which with the first frame is still under 2; the next
// 0.2 add 0.1 and pass it. The lookup inside the callback proves that the object still exists at
// that moment.
TEST(RequestTimeOut, FiresOnceInGameTimeCallingBackBeforeItsObjectGoes) {
  ServiceRuntime s;
  s.Build();
  int fired = 0;
  bool objectThereWhenFired = false;
  s.sdk()->StartRequestTimeOut("GDPRConsentDialogue", 2, [&] {
    ++fired;
    objectThereWhenFired = s.rt->Find("GDPRConsentDialogue") != nullptr;
  });
  s.sdk()->StartRequestTimeOut("Zero", 0, [&] { ++fired; });
  s.rt->Frame(1.0f / 60);
  EXPECT_EQ(fired, 1);  // the zero one, on its first frame
  s.rt->time().timeScale = 0.5f;
  s.RunSeconds(3.9);
  EXPECT_EQ(fired, 1) << "slowed game time stretches it";
  s.RunSeconds(0.2);
  EXPECT_EQ(fired, 2);
  EXPECT_TRUE(objectThereWhenFired);
  // Running on well past the limit shows that the timeout does not repeat.
  s.RunSeconds(5);
  EXPECT_EQ(fired, 2);
  EXPECT_EQ(s.rt->Find("GDPRConsentDialogue"), nullptr);
  EXPECT_EQ(s.rt->Find("Zero"), nullptr);
}

TEST(DeviceServices, ALowMemoryWarningReachesTheLowMemoryWatch) {
  ServiceRuntime s;
  s.Build();
  // A frame runs first so that the components have started before the warning is raised; the count
  // is then read at once, so delivery must not wait for another frame.
  s.rt->Frame(1.0f / 60);
  engine::ApplicationEvents::Of(*s.rt).RaiseLowMemory();
  EXPECT_EQ(s.sdk()->lowMemoryScript->warnings(), 1);
}

}  // namespace
