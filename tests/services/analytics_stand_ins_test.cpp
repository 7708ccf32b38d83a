/*
 * Calls the simulated analytics services and reads back what they wrote to one shared event store.
 * Each service gets the store and a clock function, records nothing until Start, and then turns a
 * call into a record of service, name, JSON parameters and time. Written flushes and queries the
 * store, so the tests compare the stored text exactly, including its key order.
 */
#include "services/analytics_stand_ins.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace services;

struct Stores {
  EventStore store{{}};
  double now = 1000;
  // The function captures this, so a Stores object must stay where it was created; a copy's clock
  // would still read the first object's now.
  std::function<double()> clock = [this] { return now; };
  std::vector<EventRecord> Written() {
    // Flushed first, so that events still waiting to be written are part of the query's result.
    store.Flush();
    return store.Query({});
  }
};

TEST(AnalyticsStandIns, NothingIsRecordedBeforeTheServiceStarts) {
  Stores s;
  GameAnalyticsStandIn ga(s.store, s.clock);
  ga.AddDesignEvent("Game_Started");
  EXPECT_TRUE(s.Written().empty());
  // An event sent too early is counted and dropped, not queued: after Start only the second call
  // appears, with its own time of 1001.5.
  EXPECT_EQ(ga.droppedBeforeStart(), 1u);
  ga.Start();
  s.now = 1001.5;
  ga.AddDesignEvent("Game_Started");
  auto w = s.Written();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].service, "game-analytics");
  EXPECT_EQ(w[0].name, "design");
  EXPECT_EQ(w[0].params, R"({"eventId":"Game_Started"})");
  EXPECT_DOUBLE_EQ(w[0].time, 1001.5);
}

TEST(AnalyticsStandIns, EachCallIsWrittenWithItsServiceNameAndParameters) {
  Stores s;
  AttributionStandIn attribution(s.store, s.clock);
  ProviderAnalyticsStandIn analytics(s.store, s.clock);
  AppMetricsStandIn metrics(s.store, s.clock);
  GameAnalyticsStandIn ga(s.store, s.clock);
  // The element type is spelled out because the four addresses have different pointer types, from
  // which a plain braced list could not be deduced.
  for (EventRecorder* r : std::initializer_list<EventRecorder*>{&attribution, &analytics, &metrics, &ga}) r->Start();

  attribution.TrackEvent("abc123");
  attribution.TrackAdRevenue({"applovin_max_sdk", 0.5, "USD", "AppLovin", "Banner_u1"});
  // An unset enabled flag is written as null, and the two options sharing the key "google_dma" are
  // merged into one object.
  attribution.TrackThirdPartySharing({std::nullopt, {{"google_dma", "eea", "1"}, {"google_dma", "ad_user_data", "0"}}});
  analytics.LogEvent("Level_Finished", {{"Complete", int64_t{4}}});
  analytics.LogEvent("ad_impression", {{"ad_platform", std::string("AppLovin")}, {"value", 0.25}});
  analytics.SetConsent({{"analytics_storage", "granted"}, {"ad_storage", "granted"}});
  // The second argument is already JSON and is stored as it is, not quoted as a string.
  metrics.ReportEvent("GameData", R"({"Level_3":"Start"})");
  // Empty fields are still written, each as a key with an empty text.
  metrics.ReportAdRevenue({0.5, "USD", "banner", "Admob_Native", "unit", "", "", "", "", ""});
  ga.AddProgressionEvent("Start", "Start_Level_3_normal");
  ga.AddAdEvent("Show", "Interstitial", "admob", "Pause");
  // The byte 0xFF is not valid UTF-8, so the record holds the replacement character U+FFFD, the
  // bytes EF BF BD, in its place.
  ga.AddErrorEvent("Critical", "all_try_catch_erros\xff");

  struct Row {
    const char* service;
    const char* name;
    const char* params;
  } expected[] = {
      {"attribution", "event", R"({"eventToken":"abc123"})"},
      {"attribution", "ad_revenue",
       R"({"source":"applovin_max_sdk","revenue":0.5,"currency":"USD","adRevenueNetwork":"AppLovin","adRevenueUnit":"Banner_u1"})"},
      {"attribution", "third_party_sharing",
       R"({"enabled":null,"granularOptions":{"google_dma":{"eea":"1","ad_user_data":"0"}}})"},
      {"analytics", "Level_Finished", R"({"Complete":4})"},
      {"analytics", "ad_impression", R"({"ad_platform":"AppLovin","value":0.25})"},
      {"analytics", "set_consent", R"({"analytics_storage":"granted","ad_storage":"granted"})"},
      {"app-metrics", "GameData", R"({"Level_3":"Start"})"},
      {"app-metrics", "ad_revenue",
       R"({"revenue":0.5,"currency":"USD","adType":"banner","adNetwork":"Admob_Native","adUnitId":"unit","adUnitName":"","adPlacementId":"","adPlacementName":"","precision":"","payload":""})"},
      {"game-analytics", "progression", R"({"status":"Start","progression01":"Start_Level_3_normal"})"},
      {"game-analytics", "ad", R"({"action":"Show","adType":"Interstitial","adSdkName":"admob","adPlacement":"Pause"})"},
      {"game-analytics", "error", "{\"severity\":\"Critical\",\"message\":\"all_try_catch_erros\xEF\xBF\xBD\"}"},
  };
  auto w = s.Written();
  // Rows are compared by position, so the store must return events in call order across all four
  // services; a wrong count stops the test before w is read out of step.
  ASSERT_EQ(w.size(), std::size(expected));
  for (size_t i = 0; i < w.size(); ++i) {
    EXPECT_EQ(w[i].service, expected[i].service) << i;
    EXPECT_EQ(w[i].name, expected[i].name) << i;
    EXPECT_EQ(w[i].params, expected[i].params) << i;
  }
}

}  // namespace
