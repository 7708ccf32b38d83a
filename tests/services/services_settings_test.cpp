/*
 * Loads service settings from JSON files and checks both sides of the contract: keys left out keep
 * their defaults, and anything unknown or out of range is refused. Good files are compared with
 * the built-in values; bad ones are written to a temporary folder and must throw a
 * ServicesSettingsError whose text starts with the file's path and names the faulty key or value.
 */
#include "services/services_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/files.h"

namespace {

std::filesystem::path Write(const TempDir& dir, const std::string& name, const std::string& text) {
  auto p = dir / name;
  // The unnamed stream closes at the end of this statement, so the text is on disk before the path
  // is returned. An existing file of that name is overwritten.
  std::ofstream(p) << text;
  return p;
}

TEST(ServicesSettings, TheShippedFileReadsAndAFileNeedNameOnlyWhatItChanges) {
  auto shipped = services::LoadServicesSettings(std::filesystem::path(TETHERLINE_CONTENT_DIR) / "services.json");
  // The path is used just as the loader returned it, so it must already be usable from the
  // directory the tests run in.
  EXPECT_TRUE(std::filesystem::exists(shipped.remoteConfig.serverFile)) << shipped.remoteConfig.serverFile;
  TempDir tmp("services-settings");
  auto p = Write(tmp, "svc-partial.json", R"({"device": {"reachability": "off"}, "remoteConfig": {"serverFile": "s.json"}})");
  auto s = services::LoadServicesSettings(p);
  EXPECT_EQ(s.device.reachability, "off");
  EXPECT_EQ(s.device.pingAddress, "8.8.8.8");
  // The file has a remoteConfig section without "fetch", so defaults apply key by key and not only
  // to sections left out.
  EXPECT_EQ(s.remoteConfig.fetch, "success");
  EXPECT_EQ(s.remoteConfig.serverFile, p.parent_path() / "s.json");  // beside the settings file
  // The shipped ad ids are the built-in ones.
  services::AdsSettings builtIn;
  EXPECT_EQ(shipped.ads.mediation.sdkKey, builtIn.mediation.sdkKey);
  // The comparison above would still pass if file and built-in value were cut short alike; the
  // fixed length catches that.
  EXPECT_EQ(shipped.ads.mediation.sdkKey.size(), 86u);
  EXPECT_EQ(shipped.ads.mediation.squareBanner, "ENTER_MREC_AD_UNIT_ID_HERE");
  EXPECT_EQ(shipped.ads.adNetwork.interstitial, builtIn.adNetwork.interstitial);
  EXPECT_EQ(shipped.ads.profile, services::AdsProfile::Normal);
}

TEST(ServicesSettings, ABadFileIsRefusedNamingTheFileAndTheFault) {
  struct Case {
    const char* text;
    // Part of the expected message. Nested faults are named by their full path with list positions
    // counted from 0, so the number 2 in ["1.0", 2] is reported as gameAnalytics.builds[1].
    const char* fault;
  } cases[] = {
      {"{", "not valid JSON"},
      {"[]", "expected an object"},
      {R"({"remotConfig": {}})", "remotConfig: unknown key"},
      {R"({"remoteConfig": {"fetch": "maybe"}})", "remoteConfig.fetch: 'maybe' is not one of success, throttled, failed, pending"},
      {R"({"remoteConfig": {"dependencies": "Sometimes"}})", "'Sometimes' is not a dependency status"},
      {R"({"ads": {"profile": "flaky"}})", "ads.profile: 'flaky' is not an ads profile"},
      {R"({"ads": {"fillRate": 1.5}})", "ads.fillRate: must be between 0 and 1"},
      {R"({"ads": {"mediation": {"key": "x"}}})", "ads.mediation.key: unknown key"},
      {R"({"remoteConfig": {"latency": [2, 1]}})", "remoteConfig.latency: max is below min"},
      {R"({"remoteConfig": {"latency": [-1, 1]}})", "remoteConfig.latency[0]: must be between 0 and 3600"},
      {R"({"device": {"pingAddress": "dns.example"}})", "'dns.example' is not an IPv4 address"},
      {R"({"device": {"reachability": true}})", "device.reachability: expected a text"},
      {R"({"gameAnalytics": {"games": "Tetherline"}})", "gameAnalytics.games: expected a list of texts"},
      {R"({"gameAnalytics": {"builds": ["1.0", 2]}})", "gameAnalytics.builds[1]: expected a text"},
      {R"({"consent": {"region": "Mars"}})", "consent.region: 'Mars' is not one of EEA, outside"},
      {R"({"consent": {"answer": "maybe"}})", "consent.answer: 'maybe' is not accept, reject, never or purposes:STRING"},
      {R"({"consent": {"formAvailable": "yes"}})", "consent.formAvailable: expected true or false"},
  };
  TempDir tmp("services-settings");
  for (const Case& c : cases) {
    auto p = Write(tmp, "svc-bad.json", c.text);
    try {
      services::LoadServicesSettings(p);
      // Reached only when the load did not throw. An exception of another type passes the catch
      // below and fails the test as well.
      ADD_FAILURE() << c.text << " was accepted";
    } catch (const services::ServicesSettingsError& e) {
      std::string what = e.what();
      EXPECT_EQ(what.rfind(p.string() + ": ", 0), 0u) << what;
      EXPECT_NE(what.find(c.fault), std::string::npos) << what;
    }
  }
  // A file that cannot be opened raises the same exception type as bad content, so callers need
  // only one handler.
  EXPECT_THROW(services::LoadServicesSettings("/nonexistent/services.json"), services::ServicesSettingsError);
}

}  // namespace
