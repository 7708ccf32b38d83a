/*
 * Starts the service objects with a server file of settings and checks which values the ads facade
 * ends up with. Start-up registers the designer values as defaults, a fetch then runs over several
 * frames, and its values replace the defaults only if it succeeds. WriteServer and changes to
 * settings therefore come before the start, and RunSeconds gives the fetch time to finish. Where a
 * test needs testing mode, it calls Build, sets the flag and starts the plugin itself, instead of
 * calling Start.
 */
#include <gtest/gtest.h>

#include "mediation/print.h"
#include "mediation/remote_values_script.h"
#include "services/remote_config_stand_in.h"
#include "tests/support/service_runtime.h"

namespace {

TEST(RemoteValues, AServerAdTimeOf30ChangesTheInterstitialTimerAfterStartUp) {
  ServiceRuntime s;
  s.WriteServer(R"({"AdTime": 30, "AdsLoadingStrategy": 2, "RewardedInterTimer": 0, "ShowInternetDialogue": true})");
  s.Start();
  // Still the default: no frame has run since Start, so nothing fetched can have been applied.
  EXPECT_EQ(s.ads()->AD_TIME, 20);
  // Six seconds are 360 frames of 1/60, enough for start-up and the fetch.
  s.RunSeconds(6);
  EXPECT_TRUE(s.remoteReady());
  EXPECT_EQ(s.ads()->AD_TIME, 30);
  EXPECT_EQ(s.ads()->ADS_LOADING_STRATEGY, 2);  // not 0: the seconds-delay strategy
  EXPECT_EQ(s.ads()->RewardedInterTimer, 0);
  EXPECT_TRUE(TarnwickMediation::CustomAdsScript::ShowInternetDialogue());
  // Keys the server does not hold read as their registered defaults.
  EXPECT_EQ(s.ads()->START_AD_TIME, -1);
  EXPECT_TRUE(s.ads()->ShowNoThanksBtn);
  EXPECT_EQ(s.ads()->Get("AdTime").DoubleValue(), 30);
  // A key with neither a server value nor a default reads as 0 instead of throwing.
  EXPECT_EQ(s.ads()->Get("NoSuchKey").DoubleValue(), 0);
}

TEST(RemoteValues, ABadServerFileLeavesTheDefaultsAndSaysWhichFileAndWhy) {
  struct Case {
    const char* name;
    const char* text;  // nullptr: no file
    const char* fault;
  } cases[] = {
      {"missing", nullptr, "cannot read the server file"},
      {"empty", "  \n", "the server file is empty"},
      {"malformed", R"({"AdTime": 30,)", "not valid JSON"},
      {"not an object", "[30]", "expected an object of key -> value"},
      {"bad value", R"({"AdTime": [30]})", "\"AdTime\": expected true, false, a number or a text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new runtime and folder for each case, so neither a file nor a logged line carries over
    // from the one before.
    ServiceRuntime s;
    if (c.text) s.WriteServer(c.text);
    s.Start();
    s.RunSeconds(6);
    EXPECT_FALSE(s.remoteReady());
    EXPECT_EQ(s.ads()->AD_TIME, 20);
    EXPECT_FALSE(TarnwickMediation::CustomAdsScript::ShowInternetDialogue());
    // The log line must open its message with the file's full path, then give the fault, so that
    // the reader knows which file to mend.
    EXPECT_TRUE(s.Logged(s.settings.remoteConfig.serverFile.string() + ": " + c.fault)) << s.AllLog();
    EXPECT_TRUE(s.Logged("the defaults stay in force")) << s.AllLog();
  }
}

TEST(RemoteValues, ThrottledFailedAndPendingFetchesLogTheirLinesAndKeepTheDefaults) {
  struct Case {
    const char* fetch;
    const char* line;
  } cases[] = {
      {"throttled", "FirebaseTag : Fetch throttled until 2027-01-01 01:00:"},
      {"failed", "FirebaseTag : Fetch failed for unknown reason"},
      {"pending", "FirebaseTag : Latest Fetch call still pending."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fetch);
    ServiceRuntime s;
    s.settings.remoteConfig.fetch = c.fetch;
    // The file itself is good, so an AD_TIME that stays at 20 is down to the fetch result alone.
    s.WriteServer(R"({"AdTime": 30})");
    s.Build();
    s.sdk()->InTestingMode = true;  // the layer's log is on before the remote settings
    s.ads()->StartMediationPlugin();
    s.RunSeconds(6);
    EXPECT_FALSE(s.remoteReady());
    EXPECT_EQ(s.ads()->AD_TIME, 20);
    EXPECT_TRUE(s.Logged(c.line)) << s.AllLog();
    EXPECT_FALSE(s.Logged("Error event")) << "no error event for a fetch that did not succeed";
  }
}

TEST(RemoteValues, UnavailableDependenciesSendOneErrorEventAndNothingIsFetched) {
  ServiceRuntime s;
  s.settings.remoteConfig.dependencies = "UnavailableMissing";
  s.WriteServer(R"({"AdTime": 30})");
  s.Build();
  s.sdk()->InTestingMode = true;  // the verbose log shows the error reaching analytics
  s.ads()->StartMediationPlugin();
  s.RunSeconds(6);
  EXPECT_FALSE(s.remoteReady());
  EXPECT_EQ(s.ads()->AD_TIME, 20);
  EXPECT_TRUE(s.Logged("Analytics Call : All Try Catch Errors : Mediation_Plugin_ErrorConfigFireBase : Could not resolve "
                       "all Firebase dependencies: UnavailableMissing"))
      << s.AllLog();
  auto& remote = static_cast<services::RemoteConfigStandIn&>(services::ServiceHub::Of(*s.rt).remoteConfig());
  // The count shows that the fetch was never tried, which the unchanged AD_TIME could not prove by
  // itself.
  EXPECT_EQ(remote.fetchCount(), 0);
  EXPECT_FALSE(remote.analyticsCollectionEnabled());
}

TEST(RemoteValues, ADesignerValueIsTheRegisteredDefaultAndStaysWhenTheFetchFails) {
  ServiceRuntime s;
  s.settings.remoteConfig.fetch = "failed";
  // The function runs after the objects are built and before the plugin starts, so 30 is in place
  // when the defaults are registered.
  s.Start([](TarnwickMediation::CustomAdsScript& ads) { ads.AD_TIME = 30; });
  s.RunSeconds(6);
  EXPECT_EQ(s.ads()->AD_TIME, 30);
  EXPECT_EQ(s.ads()->Get("AdTime").DoubleValue(), 30);
  // With no server value in play, the source confirms that 30 comes from the registered default.
  EXPECT_EQ(s.ads()->Get("AdTime").source, services::ConfigValue::Source::Default);
}

TEST(RemoteValues, TheRemoteVerboseFlagDecidesTheLogOnceTheSettingsAreIn) {
  {
    ServiceRuntime s;
    // The server sends one key, so the other values in the line below are defaults, such as AdTime
    // : 20.
    s.WriteServer(R"({"ShowVerbose": true})");
    s.Start();
    s.RunSeconds(6);
    ASSERT_TRUE(s.remoteReady());
    EXPECT_TRUE(s.ads()->SHOW_VERBOSE);
    // The 23-item entry of the values read: the tag and eleven key/value pairs.
    EXPECT_TRUE(s.Logged("FirebaseTag : Reviewbool : false : ShowVerbose : true : StartAdTime : -1 : AdTime : 20 : "
                         "DirectInGame : false : AdsLoadingStrategy : 0 : AdmobInterOnStart : false : "
                         "RewardedInterTimer : -1 : ShowInternetDialogue : false : ShowLoading : false : "
                         "ShowNoThanksBtn : true"))
        << s.AllLog();
  }
  {
    ServiceRuntime s;
    s.WriteServer(R"({"ShowVerbose": false})");
    s.Build();
    // Testing mode turns the log on first, so the silence checked below is the work of the remote
    // flag.
    s.sdk()->InTestingMode = true;
    s.ads()->StartMediationPlugin();
    s.RunSeconds(6);
    ASSERT_TRUE(s.remoteReady());
    // The verbose switch off silences the engine's log completely, the layer's log included.
    size_t before = s.log.size();
    // Tries both routes into the log, the layer's Print and the engine's own Info; neither may add
    // a line.
    TarnwickMediation::Print::Message({"Ads Call", "anything"});
    engine::Log::Of(*s.rt).Info("an engine line");
    EXPECT_EQ(s.log.size(), before);
  }
}

TEST(RemoteValues, TheSameSeedReplaysTheSameFrames) {
  // Returns the first frame at which the remote values are in, or -1 after 600 frames (10
  // seconds). A run that never gets there fails the check for more than 60.
  auto frameOfRemoteValues = [](uint64_t seed) {
    ServiceRuntime s(seed);
    s.WriteServer(R"({"AdTime": 30})");
    s.Start();
    for (int f = 1; f <= 600; ++f) {
      s.rt->Frame(1.0f / 60);
      if (s.remoteReady()) return f;
    }
    return -1;
  };
  int first = frameOfRemoteValues(7);
  EXPECT_GT(first, 60);  // after the start-up's first second and the service's latencies
  // The second run has its own runtime and folder and shares just the seed, so an equal frame
  // number means the delays follow from the seed and not from real time.
  EXPECT_EQ(frameOfRemoteValues(7), first);
}

}  // namespace
