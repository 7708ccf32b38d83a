// The launch as a player sees it, headless on the virtual clock: the splash
// screen, the start-up sequence behind its bar, consent, then the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/event_channel.h"
#include "engine/runtime.h"
#include "engine/ui/image.h"
#include "game/data/game_data.h"
#include "game/sim/sim_driver.h"
#include "mediation/adjust_settings.h"
#include "mediation/loading_script.h"
#include "mediation/plugins_initializer_script.h"
#include "mediation/sdk_manager.h"
#include "mediation/startup_event.h"
#include "tests/support/files.h"
#include "tests/support/run_tetherline.h"
#include "tests/support/service_runtime.h"

using namespace TarnwickMediation;

namespace {

// A start-up session with a log of each announced step and the game time it came at. The handler
// is added in the constructor's body, when the log already exists and before any frame has run, so
// no step of a later frame is missed. It captures `this`: a copied or moved Launch would leave the
// handler writing into the first object.
struct Launch {
  SimSession session;
  std::vector<std::pair<std::string, double>> steps;
  explicit Launch(const std::function<void(services::ServicesSettings&)>& tune = {}) : session(Options(tune)) {
    engine::EventChannel<StartupStep>::Of(session.runtime()).Subscribe([this](const StartupStep& e) {
      steps.push_back({e.name, session.runtime().time().time});
    });
  }
  static SimOptions Options(const std::function<void(services::ServicesSettings&)>& tune) {
    SimOptions o;
    o.startup = true;
    services::ServicesSettings s;
    s.device.reachability = "on";
    s.ads.latency = {0.1, 0.1};
    s.ads.fillRate = 1;
    s.remoteConfig.latency = {0.1, 0.1};
    s.consent.latency = {0.1, 0.1};
    // Runs after the defaults above, so a test may override any of them. An empty function counts
    // as false and is skipped.
    if (tune) tune(s);
    o.services = s;
    return o;
  }
  double Now() { return session.runtime().time().time; }
  // Runs whole frames. The small tolerance keeps a sum of frame times that lands a hair short of t
  // from costing one more frame; a time already passed runs none.
  void RunUntil(double t) {
    while (Now() < t - 1e-6) session.Step();
  }
  // Gives the time of the first step with this name, or -1 if it has not been announced, which no
  // expected time comes near.
  double StepAt(const std::string& name) const {
    for (auto& [n, t] : steps) {
      if (n == name) return t;
    }
    return -1;
  }
  float Fill() { return LoadingScript::Instance->LoadingFillImage->fillAmount; }
  int Scene() { return session.runtime().activeSceneIndex(); }
};

TEST(Startup, TheServicesComeUpOneSecondApartBehindTheSplashAndTheGameOpensAfterTheSplashAd) {
  Launch l;
  EXPECT_EQ(l.Scene(), GameData::SPLASH_SCENE_INDEX);
  // Sampled just before the last service at 8 s: 7.9 s times a tenth is 0.79. The next sample, at
  // 8.25 s, falls after it, when the bar has left that slow rate and jumped to full.
  l.RunUntil(7.9);
  EXPECT_NEAR(l.Fill(), 0.79, 0.02) << "a tenth of the frame time while the services start";
  l.RunUntil(8.25);
  EXPECT_EQ(l.Fill(), 1) << "full within a second of the last service";
  l.RunUntil(12);
  const std::pair<const char*, double> expected[] = {
      {"consent", 2},        {"remote_config", 3}, {"ad_network", 4}, {"game_analytics", 5}, {"mediation", 6},
      {"attribution", 7},    {"all_initialized", 8},
      {"proceed", 9},  // consent settled long before; the bar's second of real time
      {"splash_ad", 9.5},    {"connectivity", 9.5},
  };
  for (auto& [name, at] : expected) EXPECT_NEAR(l.StepAt(name), at, 0.05) << name;  // within three frames
  EXPECT_EQ(l.Scene(), GameData::GAMEPLAY_SCENE_INDEX);
}

// Forty seconds is over four times the 9 s at which an answered launch proceeds, so a hidden
// time-out would have shown itself by then.
TEST(Startup, TheSplashStaysAsLongAsConsentIsOnScreen) {
  Launch l([](services::ServicesSettings& s) { s.consent.answer = "never"; });
  l.RunUntil(40);
  EXPECT_EQ(l.Fill(), 1) << "the services are up";
  EXPECT_EQ(l.StepAt("proceed"), -1) << "a form on screen is never timed out";
  EXPECT_EQ(l.Scene(), GameData::SPLASH_SCENE_INDEX);
}

TEST(Startup, StraightToTheGameTheConsentTimeOutStillLetsStartUpGoOn) {
  // Launch would force the start-up scene, so this test borrows only its options, turns the flag
  // off afterwards and subscribes by hand.
  SimOptions o = Launch::Options([](services::ServicesSettings& s) { s.consent.formAvailable = false; });
  o.startup = false;  // the services start as the gameplay scene loads
  SimSession session(o);
  // Keeps -1 if the step never comes, which the check at the end rejects.
  double proceed = -1;
  engine::EventChannel<StartupStep>::Of(session.runtime()).Subscribe([&](const StartupStep& e) {
    if (e.name == "proceed") proceed = session.runtime().time().time;
  });
  while (session.runtime().time().time < 9) session.Step();
  EXPECT_NEAR(proceed, 8, 0.05);
}

// The table holds a device on each side of both limits: 1024 MB starts no ad source, 2048 MB the
// ad network alone, 4096 MB both. Analytics and attribution must come up on all three.
TEST(Startup, SmallDevicesStartNeitherOrOnlyOneAdSource) {
  struct Case {
    int memoryMb;
    bool adNetwork, mediation;
  } cases[] = {{1024, false, false}, {2048, true, false}, {4096, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.memoryMb);
    // Built anew for each case and destroyed before the next one. The lambda may hold `c` by
    // reference because the constructor calls it at once.
    Launch l([&](services::ServicesSettings& s) { s.ads.deviceMemoryMb = c.memoryMb; });
    // Half a second past the 8 s at which the whole sequence is done, so a source still down here
    // was left out and not merely late.
    l.RunUntil(8.5);
    auto& p = *SDKManager::Instance->pluginsInitializerScript;
    EXPECT_EQ(p.AdmobIsInitialized, c.adNetwork);
    EXPECT_EQ(p.MaxMediationIsInitialized, c.mediation);
    EXPECT_TRUE(p.GameAnalyticsInitialization);
    EXPECT_TRUE(p.AdjustInitialization);
  }
}

TEST(Startup, TheAttributionEnvironmentIsSandboxExactlyInTestingMode) {
  for (bool testing : {false, true}) {
    ServiceRuntime s;
    s.Build();
    // Set before the plugin starts, so that the start-up sequence sees the mode when it sets the
    // environment.
    s.sdk()->InTestingMode = testing;
    s.ads()->StartMediationPlugin();
    s.RunSeconds(6);
    EXPECT_EQ(s.sdk()->adjust->environment, testing ? AdjustEnvironment::Sandbox : AdjustEnvironment::Production);
  }
}

TEST(Startup, SimTracesTheSequenceAndConsentHeadless) {
  TempDir tmp("startup-sim");
  std::filesystem::path dir = tmp.path();
  std::filesystem::create_directories(dir);
  // The third digit of the purposes is 0, the refusal that the `personalized` check below rests
  // on. The run ends at 13 s, well past the last step at about 9.5 s.
  std::string args = "sim --startup --consent purposes:11011111111 --until time:13 --data-dir '" + (dir / "data").string() +
                     "' --trace '" + (dir / "t.jsonl").string() + "'";
  TetherlineRun run = RunTetherline(args);
  ASSERT_EQ(run.exit, 0) << run.output;
  std::ifstream in(dir / "t.jsonl");
  std::string line;
  std::vector<std::string> steps;
  nlohmann::json consent;
  int gameplayLoads = 0;
  // The trace holds one JSON object a line. Looking up a key that an event lacks yields null,
  // which equals none of the names, so other events pass through unharmed.
  while (std::getline(in, line)) {
    auto j = nlohmann::json::parse(line);
    if (j["ev"] == "startup_step") steps.push_back(j["name"]);
    // The last consent event wins. If none came, this stays null and the checks on it below fail
    // without throwing.
    if (j["ev"] == "consent") consent = j;
    if (j["ev"] == "scene_load" && j["index"] == 1) ++gameplayLoads;
  }
  // The whole list is compared, so a missing, repeated or swapped step fails as well.
  EXPECT_EQ(steps, (std::vector<std::string>{"consent", "remote_config", "ad_network", "game_analytics", "mediation",
                                             "attribution", "all_initialized", "proceed", "splash_ad", "connectivity"}));
  EXPECT_EQ(consent["status"], "Obtained");
  EXPECT_EQ(consent["gdprApplies"], 1);
  EXPECT_EQ(consent["personalized"], false) << "purpose 3 refused";
  EXPECT_EQ(gameplayLoads, 1);
  // The answer is kept in the platform's shared preferences, in the framework's formats.
  auto shared = nlohmann::json::parse(std::ifstream(dir / "data" / "shared_prefs.json"));
  EXPECT_EQ(shared["IABTCF_PurposeConsents"], "11011111111");
  EXPECT_EQ(shared["IABTCF_gdprApplies"], 1);
}

}  // namespace
