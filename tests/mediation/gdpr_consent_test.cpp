/*
 * Runs start-up against a simulated consent SDK in game time and checks what consent settles to,
 * when, and how start-up reacts. Begin tunes the settings, builds the runtime, subscribes the
 * recorders and starts the plugin; a test then advances time with RunSeconds and compares the
 * recorded events with the handler's fields. Two waits meet here: the start-up sequence ends at 6
 * s, and consent with no form on screen is given up at 8 s, so "proceed" comes at 6 s or when
 * consent settles, whichever is later.
 */
#include <gtest/gtest.h>

#include "engine/event_channel.h"
#include "mediation/analytics_manager.h"
#include "mediation/error_event.h"
#include "mediation/gdpr_consent_handler.h"
#include "mediation/startup_event.h"
#include "tests/support/files.h"
#include "tests/support/service_runtime.h"

using namespace TarnwickMediation;

namespace {

// The services started as at launch, with the consent SDK tuned per test;
// what consent settled to, the error events and the start-up's steps are
// recorded with their game time.
struct Consent : ::testing::Test {
  std::unique_ptr<ServiceRuntime> s = std::make_unique<ServiceRuntime>();
  std::vector<std::pair<ConsentSettled, double>> settled;
  std::vector<std::string> errors;
  std::vector<std::pair<std::string, double>> steps;

  // The order matters. Settings are changed before Build, the channels hang off the runtime that
  // Build prepares, and the subscriptions come before StartMediationPlugin because consent can
  // settle inside that call, as it does without a network.
  void Begin(const std::function<void(services::ConsentSettings&)>& tune = {}) {
    s->settings.consent.latency = {0.1, 0.1};
    s->settings.consent.answerSeconds = 1;
    if (tune) tune(s->settings.consent);
    s->Build();
    engine::EventChannel<ConsentSettled>::Of(*s->rt).Subscribe(
        [this](const ConsentSettled& c) { settled.push_back({c, Now()}); });
    engine::EventChannel<ErrorEvent>::Of(*s->rt).Subscribe([this](const ErrorEvent& e) { errors.push_back(e.message); });
    engine::EventChannel<StartupStep>::Of(*s->rt).Subscribe(
        [this](const StartupStep& e) { steps.push_back({e.name, Now()}); });
    s->ads()->StartMediationPlugin();
  }
  double Now() const { return s->rt->time().time; }
  GDPRConsentHandler& handler() { return *s->sdk()->gDPRConsentHandler; }
  PluginsInitializerScript& plugins() { return *s->sdk()->pluginsInitializerScript; }
  // Gives the time of the first step with this name, or -1 if it has not happened yet; game time
  // starts at 0, so -1 cannot be mistaken for a real step.
  double StepTime(const std::string& name) const {
    for (auto& [n, t] : steps) {
      if (n == name) return t;
    }
    return -1;
  }
};

TEST_F(Consent, ThePurposeStringDecidesPersonalisationAndABadOneIsReportedWithoutAHandOver) {
  struct Case {
    std::string purposes;
    char personalised;  // NUL: undecided
    const char* error;  // empty: handed over
  } cases[] = {
      {"1111111111", '1', ""},
      {"11111111111", '1', ""},
      {"11011111111", '0', ""},  // purpose 3 refused
      {"11101111111", '0', ""},  // purpose 4 refused
      {"01111111111", '\0', ""},  // purpose 1 refused: the value keeps its state
      {"11111101111", '\0', ""},  // purpose 7 refused
      {"111", '\0', "'111' is too short"},
      {"", '\0', "'' is empty"},
      {"1111111111x", '\0', "holds characters other than '0' and '1'"},
      {"2222222222", '\0', "holds characters other than '0' and '1'"},
      {"111111111111", '\0', "is too long"},
  };
  // Character i of the string is purpose i + 1, so in "11011111111" the '0' at index 2 refuses
  // purpose 3. Ten and eleven characters are accepted, three and twelve are not. "1111111111x" has
  // an accepted length of eleven, so it fails on its characters alone.
  for (const Case& c : cases) {
    SCOPED_TRACE("purposes '" + c.purposes + "'");
    s = std::make_unique<ServiceRuntime>();
    // The records belong to the fixture and outlive the runtime replaced above, so they are
    // emptied by hand to keep the size checks below about this case.
    settled.clear();
    errors.clear();
    Begin([&](services::ConsentSettings& k) { k.answer = "purposes:" + c.purposes; });
    // The player answers after 1 s and the SDK's latencies are 0.1 s, so 3 s is enough to settle
    // and still well short of the 8 s time-out.
    s->RunSeconds(3);
    EXPECT_TRUE(plugins().GDPRInitialization);
    EXPECT_FALSE(handler().IsTimedOut);
    EXPECT_EQ(handler().ispersonlizd, c.personalised);
    ASSERT_EQ(settled.size(), 1u);
    EXPECT_EQ(settled[0].first.status, "Obtained");
    EXPECT_EQ(settled[0].first.personalized, c.personalised);
    AnalyticsManager& analytics = *AnalyticsManager::Instance;
    EXPECT_EQ(analytics.ISPERSONALIZEDADS, c.personalised);
    if (*c.error) {
      EXPECT_EQ(analytics.ISGDPRAPPLIES, 0) << "nothing handed over";
      ASSERT_EQ(errors.size(), 1u);
      // rfind with start position 0 can only match at the beginning, so this checks the message's
      // prefix.
      EXPECT_EQ(errors[0].rfind("On OnShowForm : shared preferences: IABTCF_PurposeConsents ", 0), 0u) << errors[0];
      EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
      EXPECT_EQ(settled[0].first.gdprApplies, std::nullopt) << "nothing is handed over";
    } else {
      // The streamed text is evaluated only when the expectation fails, so errors[0] is not read
      // from an empty vector.
      EXPECT_TRUE(errors.empty()) << errors[0];
      EXPECT_EQ(settled[0].first.gdprApplies, 1);
      EXPECT_EQ(analytics.ISGDPRAPPLIES, 1);
      EXPECT_EQ(handler().purposeOneString, c.purposes[0]);
    }
  }
}

TEST_F(Consent, WithoutAFormStartUpWaitsTheFullEightSeconds) {
  Begin([](services::ConsentSettings& k) { k.formAvailable = false; });
  // 7.9 s and then 0.2 s more put one check on each side of the 8 s limit.
  s->RunSeconds(7.9);
  EXPECT_FALSE(handler().IsTimedOut);
  EXPECT_EQ(StepTime("proceed"), -1) << "the sequence ended at 6 s and waits for consent";
  s->RunSeconds(0.2);
  EXPECT_TRUE(handler().IsTimedOut);
  EXPECT_FALSE(plugins().GDPRInitialization);
  ASSERT_EQ(settled.size(), 1u);
  EXPECT_EQ(settled[0].first.status, "TimedOut");
  // Brings the clock to 9.1 s, past the splash ad expected half a second after "proceed".
  s->RunSeconds(1);
  EXPECT_NEAR(StepTime("proceed"), 8, 0.05);
  EXPECT_NEAR(StepTime("splash_ad"), 8.5, 0.05);
}

TEST_F(Consent, AnUpdateErrorStallsUntilTheTimeOut) {
  Begin([](services::ConsentSettings& k) { k.update = "error"; });
  s->RunSeconds(7.9);
  EXPECT_FALSE(handler().IsTimedOut);
  s->RunSeconds(0.2);
  EXPECT_TRUE(handler().IsTimedOut);
}

TEST_F(Consent, OutsideTheRegionGatheringCompletesAtOnceUndecided) {
  Begin([](services::ConsentSettings& k) { k.region = "outside"; });
  s->RunSeconds(1);
  EXPECT_TRUE(plugins().GDPRInitialization);
  // Consent settled without a form, so the handler must not claim that one was shown.
  EXPECT_FALSE(handler().DialogueWasLoadedAndShown);
  EXPECT_EQ(handler().ispersonlizd, '\0');
  ASSERT_EQ(settled.size(), 1u);
  EXPECT_EQ(settled[0].first.status, "NotRequired");
  EXPECT_EQ(settled[0].first.gdprApplies, std::nullopt);
  s->RunSeconds(6);
  EXPECT_NEAR(StepTime("proceed"), 6, 0.05) << "consent settled before the sequence's end";
  EXPECT_FALSE(handler().IsTimedOut) << "the time-out does nothing once consent is in";
}

TEST_F(Consent, APlayerWhoTakesLongerThanEightSecondsIsNotTimedOut) {
  Begin([](services::ConsentSettings& k) { k.answerSeconds = 12; });
  // The answer is due a little after 12 s, once the latencies are added. At 11 s the form is
  // therefore still open, and its being open is what holds off the time-out.
  s->RunSeconds(11);
  EXPECT_TRUE(handler().DialogueWasLoadedAndShown);
  EXPECT_FALSE(handler().IsTimedOut);
  EXPECT_EQ(StepTime("proceed"), -1);
  s->RunSeconds(2);
  EXPECT_TRUE(plugins().GDPRInitialization);
  EXPECT_EQ(handler().ispersonlizd, '1');
  EXPECT_GT(StepTime("proceed"), 12);
}

TEST_F(Consent, WithoutANetworkGatheringIsSkippedAtOnce) {
  // Reachability is a device setting, outside the consent settings that Begin hands to tune, so it
  // is set here, before Begin builds the runtime.
  s->settings.device.reachability = "off";
  Begin();
  // No game time has run yet: the handler gave up inside StartMediationPlugin.
  EXPECT_TRUE(handler().IsTimedOut);
  EXPECT_FALSE(plugins().GDPRInitialization);
  s->RunSeconds(7);
  EXPECT_NEAR(StepTime("proceed"), 6, 0.05);
  ASSERT_EQ(settled.size(), 1u);
  EXPECT_EQ(settled[0].first.status, "TimedOut");
}

TEST_F(Consent, TheFormIsAskedOncePerInstallation) {
  TempDir tmp("consent-installation");
  std::filesystem::path data = tmp.path();
  for (int launch = 1; launch <= 2; ++launch) {
    // Both launches get the same data folder, which is how the second one finds the answer given
    // in the first.
    s = std::make_unique<ServiceRuntime>(1, data);
    settled.clear();
    Begin([](services::ConsentSettings& k) { k.answer = "reject"; });
    s->RunSeconds(3);
    ASSERT_EQ(settled.size(), 1u);
    EXPECT_EQ(settled[0].first.status, "Obtained");
    // The flag is down again once the form has been answered, so it is false in the first launch
    // too, although a form was shown.
    EXPECT_EQ(handler().DialogueWasLoadedAndShown, false);
    if (launch == 1) {
      EXPECT_EQ(settled[0].first.personalized, '\0') << "every purpose refused";
      EXPECT_EQ(settled[0].first.gdprApplies, 1);
    } else {
      EXPECT_EQ(settled[0].first.gdprApplies, std::nullopt) << "no form, so nothing read this launch";
      EXPECT_LT(settled[0].second, 0.5) << "settled without waiting for a player";
    }
  }
  // The fixture's runtime would outlive the local tmp, so it is released here, before tmp is
  // destroyed.
  s.reset();
}

}  // namespace
