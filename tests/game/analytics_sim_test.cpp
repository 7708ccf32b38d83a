// A played level in a headless run writes its analytics to the event store in
// the data folder: the level's start and end per service, and the revenue of
// every ad shown, per source and format.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/data/game_data.h"
#include "game/enemy/enemy.h"
#include "game/level/game_manager.h"
#include "game/level/level_info.h"
#include "game/sim/sim_driver.h"
#include "mediation/custom_ads_script.h"
#include "services/event_store.h"
#include "tests/support/files.h"
#include "tests/support/run_tetherline.h"
#include "tests/support/stored_call.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// What each paid impression writes, by source and format: service and event name, in order.
using Calls = std::vector<std::pair<std::string, std::string>>;
// The keys are spelled exactly as the trace writes them, so a spelling changed in one place breaks
// the lookup. The order inside each list counts too: for "Mediation" the analytics call comes
// first, except for "AppOpen", where it comes last. The "ad" call to game-analytics appears only
// for the interstitial and rewarded formats. The table is built on the first call and shared after
// that.
const std::map<std::pair<std::string, std::string>, Calls>& RevenueCalls() {
  static const std::map<std::pair<std::string, std::string>, Calls> table{
      {{"Admob", "AppOpen"}, {{"attribution", "ad_revenue"}, {"app-metrics", "ad_revenue"}}},
      {{"Admob", "Banner"}, {{"attribution", "ad_revenue"}, {"app-metrics", "ad_revenue"}}},
      {{"Admob", "SqaureBanner"}, {{"attribution", "ad_revenue"}, {"app-metrics", "ad_revenue"}}},
      {{"Admob", "Interstitial"}, {{"attribution", "ad_revenue"}, {"app-metrics", "ad_revenue"}, {"game-analytics", "ad"}}},
      {{"Admob", "Rewarded"}, {{"attribution", "ad_revenue"}, {"app-metrics", "ad_revenue"}, {"game-analytics", "ad"}}},
      {{"Admob", "RewardedIntersititial"},
       {{"attribution", "ad_revenue"}, {"app-metrics", "ad_revenue"}, {"game-analytics", "ad"}}},
      {{"Mediation", "Banner"}, {{"analytics", "ad_impression"}, {"attribution", "ad_revenue"}, {"app-metrics", "ad_revenue"}}},
      {{"Mediation", "SqaureBanner"},
       {{"analytics", "ad_impression"}, {"attribution", "ad_revenue"}, {"app-metrics", "ad_revenue"}}},
      {{"Mediation", "Interstitial"},
       {{"analytics", "ad_impression"}, {"attribution", "ad_revenue"}, {"app-metrics", "ad_revenue"}, {"game-analytics", "ad"}}},
      {{"Mediation", "Rewarded"},
       {{"analytics", "ad_impression"}, {"attribution", "ad_revenue"}, {"app-metrics", "ad_revenue"}, {"game-analytics", "ad"}}},
      {{"Mediation", "AppOpen"}, {{"attribution", "ad_revenue"}, {"app-metrics", "ad_revenue"}, {"analytics", "ad_impression"}}},
  };
  return table;
}

TEST(AnalyticsInASimRun, APlayedLevelWritesItsStartEndAndAdRevenueEvents) {
  TempDir tmp("analytics-sim");
  fs::path dir = tmp.path();
  SimOptions o;
  o.dataDir = dir;
  o.trace = dir / "trace.jsonl";
  o.services = services::LoadServicesSettings(fs::path(TETHERLINE_CONTENT_DIR) / "services.json");
  // Every ad request is filled, so the number of paid impressions does not depend on chance.
  o.services->ads.fillRate = 1;
  o.setInts = {{"DisplayLevelNumber", 2}, {"TutorialShown", 2}, {"LevelNumber", 1}};
  // The level starts once start-up (6 s) and its splash ad are over.
  o.input = {{SimInputStep::Kind::Press, 12, {}, "Play Button"}};
  // An upper bound; the loop below normally ends because the level is won.
  o.untilValue = 60 * 20;
  fs::create_directories(dir);
  {
    SimSession s(o);
    // The play state lasts for many steps, but the ads must be requested and the enemies hit only
    // once.
    bool killed = false;
    while (s.Step()) {
      auto gm = GameManager::Instance;
      if (!killed && GameData::GameplayState == GameplayState::play) {
        // Banners in the level, and a rewarded video, as its screens would ask for them.
        auto ads = TarnwickMediation::CustomAdsScript::Instance;
        ads->ShowBanner(TarnwickMediation::BannerType::Both, TarnwickMediation::BannerPosition::BottomCenter, true);
        // The reward itself is of no interest here, only the impression the video may pay.
        ads->ShowRewardedVideo("Revive", [] {});
        for (auto& e : gm->currentLevel->enemies) e->TakeHit({1, 0, 0});
        killed = true;
      }
    }
    EXPECT_EQ(s.Result().result, "won");
  }  // the store writes what is queued as the run ends

  // Must come after the session's scope has closed, because queued events are written only then.
  // The empty filter reads everything.
  auto stored = services::EventStore::Read(dir / services::EventStore::kFileName, {});
  std::vector<StoredCall> rows;
  // The parameters are stored as text. Parsing them makes the comparison independent of key order
  // and spacing.
  for (auto& r : stored) rows.push_back({r.service, r.name, Json::parse(r.params)});

  // The level: start and end, with the exact names and parameters per service.
  std::vector<StoredCall> level;
  for (auto& r : rows) {
    // Picks out the level's events by name; all other rows are left to the revenue check or
    // ignored.
    if (r.name == "GameData" || r.name == "progression" || r.name == "Level_Finished") level.push_back(r);
  }
  // The order across services is part of the expectation. The names carry the displayed level
  // number, 2, and not the LevelNumber of 1.
  EXPECT_EQ(level, (std::vector<StoredCall>{
                       {"app-metrics", "GameData", {{"Level_2", "Start"}}},
                       {"game-analytics", "progression", {{"status", "Start"}, {"progression01", "Start_Level_2_normal"}}},
                       {"app-metrics", "GameData", {{"Level_2", "Complete"}}},
                       {"game-analytics", "progression", {{"status", "Complete"}, {"progression01", "Win_Level_2_normal"}}},
                       {"analytics", "Level_Finished", {{"Complete", 2}}},
                   }));

  // Every paid impression of the trace, in order, as its source's and format's calls.
  Calls expected;
  std::ifstream trace(o.trace);
  std::string line;
  int paid = 0;
  std::vector<double> expectedRevenue;
  // Collects the impressions found, only to make a failed count readable.
  std::string seen;
  while (std::getline(trace, line)) {
    Json e = Json::parse(line);
    if (e["ev"] != "ad_revenue") continue;
    ++paid;
    auto key = std::make_pair(e["source"].get<std::string>(), e["format"].get<std::string>());
    // Stops with the trace line when a pair is not in the table, before at() would throw on it.
    ASSERT_TRUE(RevenueCalls().count(key)) << line;
    seen += key.first + " " + key.second + "; ";
    for (auto& c : RevenueCalls().at(key)) expected.push_back(c);
    // The revenue each service is given: the ad network's in single precision.
    auto micros = e["valueMicros"].get<int64_t>();
    // The "Admob" amount goes through float and is then widened. For 100000 micros that gives
    // about 0.10000000149 instead of 0.1, a gap the exact comparison below would notice, so the
    // same detour is needed here.
    double value = key.first == "Admob" ? static_cast<double>(static_cast<float>(micros) / 1000000.0f) : micros / 1e6;
    // One copy of the amount for each call, so that the list stays in step with expected. A
    // "Mediation" rewarded video adds four.
    expectedRevenue.insert(expectedRevenue.end(), RevenueCalls().at(key).size(), value);
  }
  // Without this floor an empty trace and an empty store would agree and the test would pass.
  EXPECT_GE(paid, 3) << "the splash interstitial and the two banners pay: " << seen;
  Calls revenue;
  std::vector<double> amounts;
  for (auto& r : rows) {
    if (r.name != "ad_revenue" && r.name != "ad_impression" && r.name != "ad") continue;
    revenue.emplace_back(r.service, r.name);
    // The amount sits under "value" for ad_impression and under "revenue" for ad_revenue. A
    // missing field becomes -1 and fails the comparison. An "ad" row only gets a 0 to keep the
    // indexes aligned.
    amounts.push_back(r.name == "ad" ? 0 : r.params.value(r.name == "ad_impression" ? "value" : "revenue", -1.0));
  }
  EXPECT_EQ(revenue, expected);
  // The sizes must match before the loop indexes both lists.
  ASSERT_EQ(amounts.size(), expectedRevenue.size());
  for (size_t i = 0; i < amounts.size(); ++i) {
    // The "ad" rows are checked by service and name only.
    if (revenue[i].second != "ad") {
      EXPECT_DOUBLE_EQ(amounts[i], expectedRevenue[i]) << i;
    }
  }

  // The events verb reads the same store, filtered.
  TetherlineRun run = RunTetherline("events --data-dir '" + dir.string() + "' --service game-analytics --name progression --json");
  EXPECT_EQ(run.exit, 0) << run.output;
  std::istringstream out(run.output);
  std::vector<std::string> names;
  while (std::getline(out, line)) names.push_back(Json::parse(line)["params"]["progression01"]);
  // Each output line is a JSON object of its own, in the order the events were stored.
  EXPECT_EQ(names, (std::vector<std::string>{"Start_Level_2_normal", "Win_Level_2_normal"}));
}

TEST(EventsVerb, PrintsAndFiltersTheStoreAndNamesWhatIsWrong) {
  TempDir tmp("events-verb");
  fs::path dir = tmp.path();
  {
    // The inner scope closes the store, so both events are written before the verb opens it.
    services::EventStore store(dir);
    // Both events are appended with id 0, and the store numbers them itself: the second one is
    // printed with id 2.
    store.Append({0, 1798761600.25, "attribution", "event", R"({"eventToken":"abc"})"});
    store.Append({0, 1798761610, "app-metrics", "Extras", R"({"all_try_catch_erros":"x"})"});
  }
  auto events = [&](const std::string& args) { return RunTetherline("events --data-dir '" + dir.string() + "' " + args); };
  // The first case pins the table layout, including the padding of the columns. The second cuts
  // off at five seconds, which drops the event at 0.25 s and keeps the one at 10 s. The third sets
  // the limit at 0.5 s, just after the attribution event at 0.25 s, and its service filter
  // excludes the other one. Finding nothing is still a success with exit code 0.
  struct Case {
    std::string args;
    int exit;
    std::string output;
  } cases[] = {
      {"", 0,
       "2027-01-01T00:00:00.250Z  attribution     event                 {\"eventToken\":\"abc\"}\n"
       "2027-01-01T00:00:10.000Z  app-metrics     Extras                {\"all_try_catch_erros\":\"x\"}\n"},
      {"--since 2027-01-01T00:00:05Z --json", 0,
       R"({"id":2,"time":1798761610.0,"iso":"2027-01-01T00:00:10.000Z","service":"app-metrics","name":"Extras","params":{"all_try_catch_erros":"x"}})"
       "\n"},
      {"--since 1798761600.5 --service attribution", 0, ""},
  };
  for (const Case& c : cases) {
    TetherlineRun r = events(c.args);
    EXPECT_EQ(r.exit, c.exit) << c.args << "\n" << r.output;
    EXPECT_EQ(r.output, c.output) << c.args;
  }
  TetherlineRun bad = events("--since yesterday");
  // An unreadable argument has its own exit code, and the message repeats the option with the text
  // that was given.
  EXPECT_EQ(bad.exit, 2);
  EXPECT_NE(bad.output.find("--since: 'yesterday'"), std::string::npos) << bad.output;
  TetherlineRun none = RunTetherline("events --data-dir '" + (dir / "nothing").string() + "'");
  // A missing store is an error, unlike a filter without matches. The message gives the full path
  // that was tried.
  EXPECT_NE(none.exit, 0);
  EXPECT_NE(none.output.find("no event store at " + (dir / "nothing" / "events.db").string()), std::string::npos)
      << none.output;
}

}  // namespace
