/*
 * Drives the mediation layer's analytics through its public calls and compares the rows left in
 * the event store, and the log lines, with exact expectations. A test builds a runtime, usually
 * raises the initialisation flags by hand, makes a call and then drains rows and log, so that the
 * next comparison holds only what came later. Rows are compared as ordered vectors, which makes
 * the order in which services are told part of the contract. Level events depend on a latch shared
 * by start and end calls, and consent on a stored mark, so the order of calls within a test
 * matters.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/prefs.h"
#include "mediation/ad_event.h"
#include "mediation/analytics_manager.h"
#include "mediation/error_event.h"
#include "mediation/game_analytics_event_script.h"
#include "mediation/gdpr_consent_handler.h"
#include "mediation/plugins_initializer_script.h"
#include "mediation/thread_dispatcher.h"
#include "tests/support/files.h"
#include "tests/support/service_runtime.h"
#include "tests/support/stored_call.h"

using namespace TarnwickMediation;
using Json = nlohmann::json;

namespace {

// The services object with every analytics service brought up, as after start-up.
struct Analytics : ServiceRuntime {
  // Build comes first because the flags live on objects it creates. With servicesUp false the
  // initialisation flags stay down, yet logging still works through InTestingMode.
  explicit Analytics(bool servicesUp = true) {
    Build();
    sdk()->InTestingMode = true;  // the verbose log is on
    if (servicesUp) BringUp();
  }
  // Sets the flags directly instead of running the initialisation. Once FirebaseInitialized is
  // true the log switch is SHOW_VERBOSE rather than InTestingMode, so both are needed for a log
  // that works before and after this call.
  void BringUp() {
    PluginsInitializerScript& p = *sdk()->pluginsInitializerScript;
    p.AllSDKInitialized = p.FirebaseInitialized = p.GameAnalyticsInitialization = p.AdjustInitialization = true;
    ads()->SHOW_VERBOSE = true;  // the verbose log stays on once the remote settings count
  }
  AnalyticsManager& manager() { return *AnalyticsManager::Instance; }
  // What has been stored since the last call.
  std::vector<StoredCall> Rows() {
    // The flush precedes the query so that events still waiting to be written are included.
    auto& store = services::ServiceHub::Of(*rt).eventStore();
    store.Flush();
    std::vector<StoredCall> rows;
    for (auto& r : store.Query({})) {
      // The comparison uses seen_ while the loop is raising it, so this relies on the query
      // returning ascending ids: a lower id after a higher one would be skipped.
      if (r.id > seen_) rows.push_back(StoredCall{r.service, r.name, Json::parse(r.params)});
      seen_ = std::max(seen_, r.id);
    }
    return rows;
  }
  // Leaves an empty log behind. Callers that use back() on the result depend on at least one line
  // having been written since the previous take.
  std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

 private:
  // Highest row id handed out so far; starting at 0 makes the first call return every row with a
  // positive id.
  int64_t seen_ = 0;
};

StoredCall GameData(Json params) { return {"app-metrics", "GameData", std::move(params)}; }
StoredCall Progression(const char* status, const char* name) {
  return {"game-analytics", "progression", {{"status", status}, {"progression01", name}}};
}

// The end calls take no level number, so the 4 in their rows can come only from the start. A win
// also stores a Level_Finished row for analytics; a loss has none.
TEST(AnalyticsLevels, AStartAndItsOutcomeReachEachServiceWithTheLevelOfTheStart) {
  struct Case {
    bool win;
    std::vector<StoredCall> end;
    std::string log;
  } cases[] = {
      {true,
       {GameData({{"Level_4", "Complete"}}), Progression("Complete", "Win_Level_4_normal"),
        {"analytics", "Level_Finished", {{"Complete", 4}}}},
       "Analytics Call : Level_Finished : Win : Mode : normal"},
      {false, {GameData({{"Level_4", "Fail"}}), Progression("Fail", "Lose_Level_4_normal")},
       "Analytics Call : Level_Finished : lose : Mode : normal"},
  };
  for (const Case& c : cases) {
    Analytics a;
    a.ads()->SendLevel_Start(4, "normal");
    // Reading here also consumes the start's rows, which is why the comparison after the end holds
    // the end's rows alone.
    EXPECT_EQ(a.Rows(), (std::vector<StoredCall>{GameData({{"Level_4", "Start"}}), Progression("Start", "Start_Level_4_normal")}));
    EXPECT_EQ(a.manager().currentLevel, 4);
    c.win ? a.ads()->SendLevel_EndWin("normal") : a.ads()->SendLevel_EndLose("normal");
    EXPECT_EQ(a.Rows(), c.end);
    // Zero is also a playable level number, so the cleared latch, not this value, tells that no
    // level is open.
    EXPECT_EQ(a.manager().currentLevel, 0);
    EXPECT_FALSE(AnalyticsManager::LevelStartEventIsSent);
    auto log = a.TakeLog();
    // The start line is searched for rather than expected at a fixed place, so other log lines may
    // surround it; the end line has to be the last.
    EXPECT_NE(std::find(log.begin(), log.end(), "Analytics Call : Level_Started : 4 : Mode : normal"), log.end());
    EXPECT_EQ(log.back(), c.log);
  }
}

// The latch opens with the first start and closes with the first end. A second start neither
// stores anything nor replaces the level, and a second end finds the latch closed.
TEST(AnalyticsLevels, TheLatchKeepsOneStartAndIgnoresEverythingElse) {
  Analytics a;
  a.ads()->SendLevel_EndWin("normal");  // an end without a start
  EXPECT_TRUE(a.Rows().empty());
  EXPECT_TRUE(a.TakeLog().empty());

  a.ads()->SendLevel_Start(3, "normal");
  // Drops the accepted start's rows, so the emptiness check below covers just the two ignored
  // starts.
  a.Rows();
  a.ads()->SendLevel_Start(3, "normal");  // two starts in a row
  a.ads()->SendLevel_Start(4, "normal");  // a restart mid-level: the next level's start
  EXPECT_TRUE(a.Rows().empty());
  // Level 4 was ignored above, so the loss is stored as Level_3.
  a.ads()->SendLevel_EndLose("normal");  // reports the earlier level
  EXPECT_EQ(a.Rows(), (std::vector<StoredCall>{GameData({{"Level_3", "Fail"}}), Progression("Fail", "Lose_Level_3_normal")}));
  a.ads()->SendLevel_EndWin("normal");  // a revive and later win in the same level
  EXPECT_TRUE(a.Rows().empty());
}

// The nesting applies to the app-metrics row alone: {"Level_0": "Start"} becomes {"tutorial":
// {"Level_0": "Start"}}, while the progression names keep their flat form. Level 0 also shows that
// zero is reported like other numbers and not taken for a missing level.
TEST(AnalyticsLevels, WithModesTheLevelTypeIsTheOuterObject) {
  Analytics a;
  a.manager().GameContainsDifferentModes = true;
  a.ads()->SendLevel_Start(0, "tutorial");
  a.ads()->SendLevel_EndWin("tutorial");
  EXPECT_EQ(a.Rows(), (std::vector<StoredCall>{GameData({{"tutorial", {{"Level_0", "Start"}}}}),
                                        Progression("Start", "Start_Level_0_tutorial"),
                                        GameData({{"tutorial", {{"Level_0", "Complete"}}}}),
                                        Progression("Complete", "Win_Level_0_tutorial"),
                                        {"analytics", "Level_Finished", {{"Complete", 0}}}}));
}

// Calls made too early are dropped, not queued: after BringUp the store holds the second
// Game_Started and the attribution event, with no trace of the earlier level or game start.
TEST(AnalyticsLevels, NothingIsRecordedBeforeStartUpHasBroughtTheServicesUp) {
  Analytics a(false);
  a.ads()->SendLevel_Start(2, "normal");
  a.ads()->SendLevel_EndWin("normal");
  a.ads()->GameStartEvent();
  EXPECT_TRUE(a.Rows().empty());
  a.BringUp();
  a.ads()->GameStartEvent();
  a.ads()->TrackAdjustEvents("level_1");
  // A name without a token stores no row but is still logged, with N/A in the token's place.
  a.ads()->TrackAdjustEvents("no_such_event");
  EXPECT_EQ(a.Rows(), (std::vector<StoredCall>{{"game-analytics", "design", {{"eventId", "Game_Started"}}},
                                        {"attribution", "event", {{"eventToken", "71019f"}}}}));
  EXPECT_EQ(a.TakeLog().back(), "Analytics Call : EventName : no_such_event : TokkenID : N/A");
}

// Builds a paid event worth 1234567 micros, that is 1.234567 USD. The network name follows from
// the source, and the placement stays empty unless a case is about placements.
AdEvent Paid(AdsType source, AdFormat format, std::string placement = {}) {
  AdEvent e;
  e.ev = "ad_revenue";
  e.source = source;
  e.format = format;
  e.adUnitId = "unit-7";
  e.valueMicros = 1234567;
  e.currency = "USD";
  e.network = source == AdsType::Admob ? "AdMob" : "AppLovin";
  e.placement = std::move(placement);
  return e;
}

// The order differs by source and format. Mediation formats begin with ad_impression except
// AppOpen, where it comes last, and Admob formats have no such row at all. A game-analytics row
// follows for interstitial and rewarded formats only.
TEST(AnalyticsRevenue, EveryPaidImpressionReachesItsServicesInOrder) {
  // The division must be done in float and widened afterwards. Neighbouring floats near 1.23 lie
  // about 1.2e-7 apart, so the result differs from the double 1.234567 and an exact comparison
  // with that would fail.
  const double admob = static_cast<double>(1234567.0f / 1000000.0f);  // single precision, as reported
  const double max = 1.234567;
  auto adjustAdmob = StoredCall{"attribution", "ad_revenue", {{"source", "admob_sdk"}, {"revenue", admob}, {"currency", "USD"}}};
  // The mediation variant carries two fields the Admob one lacks. Its unit is the format name
  // joined to the ad unit id, as in Banner_unit-7.
  auto adjustMax = [&](const char* unit) {
    return StoredCall{"attribution", "ad_revenue",
               {{"source", "applovin_max_sdk"}, {"revenue", max}, {"currency", "USD"}, {"adRevenueNetwork", "AppLovin"},
                {"adRevenueUnit", unit}}};
  };
  // The placement is passed in separately because it isn't simply the event's: Revive arrives in
  // lower case for interstitial and rewarded, and as an empty string for banner and rewarded
  // interstitial even when the event names one.
  auto metrics = [&](double revenue, const char* type, const char* network, const char* placement) {
    return StoredCall{"app-metrics", "ad_revenue",
               {{"revenue", revenue}, {"currency", "USD"}, {"adType", type}, {"adNetwork", network}, {"adUnitId", "unit-7"},
                {"adUnitName", ""}, {"adPlacementId", ""}, {"adPlacementName", placement}, {"precision", ""},
                {"payload", ""}}};
  };
  auto impression = [&](const char* format) {
    return StoredCall{"analytics", "ad_impression",
               {{"ad_platform", "AppLovin"}, {"ad_source", "AppLovin"}, {"ad_unit_name", "unit-7"}, {"ad_format", format},
                {"value", max}, {"currency", "USD"}}};
  };
  // Here the placement keeps its original case, unlike in the app-metrics row.
  auto gaAd = [](const char* action, const char* type, const char* sdk) {
    return StoredCall{"game-analytics", "ad", {{"action", action}, {"adType", type}, {"adSdkName", sdk}, {"adPlacement", "Revive"}}};
  };
  // The log text doubles as the failure message, so a mismatch in the rows names the format it
  // belongs to.
  struct Case {
    AdEvent paid;
    std::vector<StoredCall> rows;
    std::string log;
  } cases[] = {
      {Paid(AdsType::Admob, AdFormat::AppOpen), {adjustAdmob, metrics(admob, "other", "Admob_Native", "")},
       "Admob AppOpen On Paid Event Sent"},
      {Paid(AdsType::Admob, AdFormat::Banner, "Revive"), {adjustAdmob, metrics(admob, "banner", "Admob_Native", "")},
       "Admob Banner On Paid Event Sent"},
      {Paid(AdsType::Admob, AdFormat::SqaureBanner), {adjustAdmob, metrics(admob, "mrec", "Admob_Native", "")},
       "Admob Sqaure banner On Paid Event Sent"},
      {Paid(AdsType::Admob, AdFormat::Interstitial, "Revive"),
       {adjustAdmob, metrics(admob, "interstitial", "Admob_Native", "revive"), gaAd("Show", "Interstitial", "admob")},
       "Admob Interstitial On Paid Event Sent"},
      {Paid(AdsType::Admob, AdFormat::RewardedIntersititial, "Revive"),
       {adjustAdmob, metrics(admob, "other", "Admob_Native", ""), gaAd("RewardReceived", "RewardedVideo", "admob")},
       "Admob Rewarded Interstitial On Paid Event Sent"},
      {Paid(AdsType::Admob, AdFormat::Rewarded, "Revive"),
       {adjustAdmob, metrics(admob, "rewarded", "Admob_Native", "revive"), gaAd("RewardReceived", "RewardedVideo", "admob")},
       "Admob Rewarded Video On Paid Event Sent"},
      {Paid(AdsType::Mediation, AdFormat::Banner),
       {impression("BANNER"), adjustMax("Banner_unit-7"), metrics(max, "banner", "AppLovin", "")},
       "Max Banner On Paid Event Sent"},
      {Paid(AdsType::Mediation, AdFormat::SqaureBanner),
       {impression("MREC"), adjustMax("SqaureBanner_unit-7"), metrics(max, "mrec", "AppLovin", "")},
       "Max Sqaure Banner On Paid Event Sent"},
      {Paid(AdsType::Mediation, AdFormat::Interstitial, "Revive"),
       {impression("INTER"), adjustMax("Interstitial_unit-7"), metrics(max, "interstitial", "AppLovin", "revive"),
        gaAd("Show", "Interstitial", "max")},
       "Max Interstitial On Paid Event Sent"},
      {Paid(AdsType::Mediation, AdFormat::Rewarded, "Revive"),
       {impression("REWARDED"), adjustMax("Rewarded_unit-7"), metrics(max, "rewarded", "AppLovin", "revive"),
        gaAd("RewardReceived", "RewardedVideo", "max")},
       "Max Rewarded On Paid Event Sent"},
      {Paid(AdsType::Mediation, AdFormat::AppOpen),
       {adjustMax("AppOpen_unit-7"), metrics(max, "other", "AppLovin", ""), impression("APPOPEN")},
       "Max AppOpen On Paid Event Sent"},
  };
  // One runtime serves all cases; draining rows and log after each event keeps them apart.
  Analytics a;
  for (const Case& c : cases) {
    // No frame is run before the rows are read, so the handlers must have done their work by the
    // time this returns.
    PublishAdEvent(*a.rt, c.paid);
    EXPECT_EQ(a.Rows(), c.rows) << c.log;
    EXPECT_EQ(a.TakeLog().back(), "OnPaidCallbacks : " + c.log);
  }
}

TEST(AnalyticsErrors, ReportedAndDispatchedErrorsReachGameAnalyticsAndAppMetrics) {
  Analytics a;
  // The quotes and the backslash would break the stored parameters if they were pasted in
  // unescaped, and Json::parse in Rows would then throw.
  const std::string error = "Error On ShowMediationAd: \"no ad\" \\ here";
  auto expected = [](const std::string& e) {
    // Game-analytics gets the prefix and the text joined without a separator, whereas app-metrics
    // uses the same prefix as the key and the bare text as the value. The spelling is part of the
    // stored data.
    return std::vector<StoredCall>{{"game-analytics", "error", {{"severity", "Critical"}, {"message", "all_try_catch_erros" + e}}},
                            {"app-metrics", "Extras", {{"all_try_catch_erros", e}}}};
  };
  SendErrorEvent(*a.rt, error);
  EXPECT_EQ(a.Rows(), expected(error));  // the quotes are escaped, so the parameters stay JSON
  EXPECT_EQ(a.TakeLog().back(), "Analytics Call : All Try Catch Errors : Mediation_Plugin_Error" + error);

  // The exception is thrown when the frame runs the queued action, not at the Enqueue call. It has
  // to be caught there and its what() text reported the same way as a direct error.
  ThreadDispatcher::Enqueue([] { throw std::runtime_error("dispatched action failed"); });
  a.rt->RunFrames(1, 1.0f / 60);
  EXPECT_EQ(a.Rows(), expected("dispatched action failed"));
}

// Only the character '1' grants; '0' and the unset '\0' both give denied and the flag "0". The eea
// flag is "1" in all three cases.
TEST(AnalyticsConsent, ConsentIsHandedOverOncePerInstallationAfterGathering) {
  struct Case {
    char personalized;
    const char* status;
    const char* flag;
  } cases[] = {{'1', "granted", "1"}, {'0', "denied", "0"}, {'\0', "denied", "0"}};
  for (const Case& c : cases) {
    Analytics a;
    a.manager().SetConsentParameters(1, c.personalized);
    a.manager().ConsentCallBack();  // gathering has not completed
    EXPECT_TRUE(a.Rows().empty());
    EXPECT_TRUE(a.TakeLog().empty());

    // This flag is the gate: the same call made before it stored and logged nothing, and did not
    // use up the single hand-over.
    a.sdk()->pluginsInitializerScript->GDPRInitialization = true;
    a.manager().ConsentCallBack();
    EXPECT_EQ(a.Rows(), (std::vector<StoredCall>{
                            {"analytics", "set_consent",
                             {{"analytics_storage", c.status}, {"ad_storage", c.status}, {"ad_user_data", c.status},
                              {"ad_personalization", c.status}}},
                            {"attribution", "third_party_sharing",
                             {{"enabled", nullptr},
                              {"granularOptions",
                               {{"google_dma", {{"eea", "1"}, {"ad_personalization", c.flag}, {"ad_user_data", c.flag}}}}}}},
                        }));
    EXPECT_TRUE(services::ServiceHub::Of(*a.rt).adMediation().HasUserConsent());
    // The stored mark is what stops a repeat. It was still 0 when the first log line was written,
    // and the second callback logs it as 1.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GDPRConsentHandler::kConsentSentKey), 1);
    auto log = a.TakeLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "SDK Initialization : ConsentWasGatheredAndSent : 0");
    // The string is built from a count and a character so that '\0' stays in it as a real
    // one-character string; going through a C string would lose it.
    EXPECT_EQ(log[1], std::string("SDK Initialization : Consent Has Been Sent : ISGDPRAPPLIES : 1 : ISPERSONALIZEDADS : ") +
                          std::string(1, c.personalized));

    a.manager().ConsentCallBack();  // as on a second launch: only the first line
    EXPECT_TRUE(a.Rows().empty());
    EXPECT_EQ(a.TakeLog(), (std::vector<std::string>{"SDK Initialization : ConsentWasGatheredAndSent : 1"}));
  }
}

TEST(AnalyticsStore, AStoreFileThatIsNoDatabaseIsNamedInTheLogAndKept) {
  TempDir tmp("analytics-broken-store");
  std::filesystem::path data = tmp.path();
  std::filesystem::create_directories(data);
  std::filesystem::path file = data / services::EventStore::kFileName;
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // store opens the file.
  std::ofstream(file) << "these are not events";
  {
    // The inner scope ends the runtime before the file is read back, so that anything done to it
    // at shutdown would show up as well.
    ServiceRuntime s(1, data);
    s.Build();
    PluginsInitializerScript& p = *s.sdk()->pluginsInitializerScript;
    // With these two flags up the level start has an event to store, which makes the store face
    // the unusable file.
    p.AllSDKInitialized = p.GameAnalyticsInitialization = true;
    s.ads()->SendLevel_Start(1, "normal");
    services::ServiceHub::Of(*s.rt).eventStore().Flush();
    // A frame is run after the flush to let the store's message reach the log.
    s.rt->RunFrames(1, 1.0f / 60);
    EXPECT_TRUE(s.Logged("event store " + file.string() + ": cannot be used")) << s.AllLog();
  }
  std::ifstream in(file);
  std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "these are not events");
}

// The default configuration prints five filled lines. In the second case iOS is not accepted as a
// platform, and an empty entry and one holding an empty string both read as not set; a missing
// version prints a dash instead.
TEST(AnalyticsConfig, TheGameAnalyticsConfigurationIsLoggedWithItsGaps) {
  struct Case {
    services::GameAnalyticsSettings config;
    std::vector<std::string> log;
  } cases[] = {
      {{},
       {"SDK Initialization : GA Platform: Android", "SDK Initialization : GA Organization: Tarnwick Games",
        "SDK Initialization : GA Studio: Tarnwick Mobile", "SDK Initialization : GA GameName: Tetherline",
        "SDK Initialization : GA Version: 1.0.0"}},
      {{{"iOS"}, {}, {""}, {}, {}},
       {"SDK Initialization : GA Platform: Is either not set or have incorrect platform",
        "SDK Initialization : GA Organization: Is Not Set", "SDK Initialization : GA Studio: Is Not Set",
        "SDK Initialization : GA GameName: Is Not Set", "SDK Initialization : GA Version: -"}},
  };
  for (const Case& c : cases) {
    ServiceRuntime s;
    s.settings.gameAnalytics = c.config;
    s.Build();
    // Turned on after Build, so that building adds no lines and the whole log can be compared with
    // the five expected ones.
    s.sdk()->InTestingMode = true;
    AnalyticsManager::Instance->gameAnalyticsEventScript->PrintGAConfigValues();
    EXPECT_EQ(s.log, c.log);
  }
}

}  // namespace
