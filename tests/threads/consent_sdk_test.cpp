/*
 * Drives the consent SDK through update, form load, showing and dismissal, on a clock moved by
 * hand over a preferences file in a temporary folder. ConsentLaunch plays one launch of the app:
 * its helpers make an SDK call, then advance the clock so that the callback can arrive, and hand
 * back what it delivered. State passes from one launch to the next through the folder alone, so a
 * second launch over the same folder acts as a restart. A form has to be loaded before it can be
 * shown. The closing tests check the preferences file and the parsing of configured answers
 * directly.
 */
#include "services/consent_sdk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "tests/support/files.h"

namespace {

using namespace services;

// One launch of the SDK over a data folder, on a virtual clock moved by hand.
struct ConsentLaunch {
  // Declared before sdk, as is prefs, because members are built in declaration order and sdk's
  // constructor is given both. Destruction runs the other way, so sdk goes first.
  ServiceClock clock{ServiceClock::Mode::Virtual};
  SharedPreferences prefs;
  ConsentSdk sdk;
  double now = 0;
  ConsentLaunch(const std::filesystem::path& data, ConsentSettings settings = {}, std::string deviceId = "8f3a61c0")
      : prefs(data), sdk(settings, deviceId, prefs, clock, 7) {}
  // The clock takes an absolute time, so the steps are summed here: Run(2) followed by Run(1.5)
  // advances it to 3.5, not to 1.5.
  void Run(double seconds) {
    now += seconds;
    clock.Advance(now);
  }
  // Runs the update; the error it gave, and whether it answered off this thread.
  MaybeFormError Update(ConsentRequestParameters p = {}) {
    // The callback writes to locals of this function from another thread, so it must have finished
    // by the time Run returns below.
    std::mutex m;
    // An empty error means success, so the result starts as an error; a callback that never comes
    // then cannot pass for a good update.
    MaybeFormError error = FormError{-1, "no answer"};
    // answeredOn starts as the calling thread, so the check below also fails when no callback came
    // at all.
    std::thread::id caller = std::this_thread::get_id(), answeredOn = caller;
    sdk.Update(p, [&](MaybeFormError e) {
      std::lock_guard l(m);
      error = e;
      answeredOn = std::this_thread::get_id();
    });
    Run(1);
    EXPECT_NE(answeredOn, caller) << "callbacks come on the SDK's own thread";
    return error;
  }
  // Starts from an empty form and an error, for the same reason as in Update: silence must read as
  // failure.
  std::pair<ConsentForm, MaybeFormError> Load() {
    std::pair<ConsentForm, MaybeFormError> got{{}, FormError{-1, "no answer"}};
    sdk.LoadForm([&](ConsentForm f, MaybeFormError e) { got = {f, e}; });
    Run(1);
    return got;
  }
  // Shows a loaded form; the dismissal's error, or nullopt for none yet.
  std::optional<MaybeFormError> dismissal;
  // The result has two levels: an outer nullopt means the form is still up, while an inner empty
  // error means it was dismissed without fault. The callback writes to a member rather than a
  // local because the dismissal may come in a later Run, after this has returned.
  std::optional<MaybeFormError> Show(ConsentForm f, double wait) {
    dismissal.reset();
    sdk.Show(f, [this](MaybeFormError e) { dismissal = e; });
    Run(wait);
    return dismissal;
  }
};

struct ConsentSdkTest : ::testing::Test {
  // Must stay above data, which is initialised from its path.
  TempDir tmp{"consent"};
  std::filesystem::path data = tmp.path();
  // Parses the file on disk, so it shows what was really written rather than what a
  // SharedPreferences object holds in memory.
  nlohmann::json File() const { return nlohmann::json::parse(std::ifstream(data / SharedPreferences::kFileName)); }
};

TEST_F(ConsentSdkTest, AFreshInstallationInTheRegionIsAskedOnceAndTheAnswerIsWrittenInTheFrameworksFormats) {
  {
    // The text after "purposes:" is what should end up in the file, character for character; its
    // single 0 would expose an answer stored as a plain accept or reject.
    ConsentSettings s;
    s.answer = "purposes:1011111111";
    s.answerSeconds = 3;
    ConsentLaunch first(data, s);
    EXPECT_EQ(first.sdk.Status(), ConsentStatus::Unknown);
    EXPECT_FALSE(first.Update());
    EXPECT_EQ(first.sdk.Status(), ConsentStatus::Required);
    EXPECT_TRUE(first.sdk.IsConsentFormAvailable());
    auto [form, error] = first.Load();
    ASSERT_TRUE(form);
    EXPECT_FALSE(error);
    EXPECT_EQ(first.Show(form, 2), std::nullopt) << "the player is still reading";
    EXPECT_TRUE(first.sdk.FormShowing());
    // Update and Load took a second each, so the form went up at 2 and its 3-second answer falls
    // due at about 5. Show left the clock at 4, and this step takes it to 5.5.
    first.Run(1.5);
    first.Run(0.01);  // the answer is stored a moment after the click
    ASSERT_TRUE(first.dismissal);
    EXPECT_FALSE(*first.dismissal);
    EXPECT_FALSE(first.sdk.FormShowing());
    EXPECT_EQ(first.sdk.Status(), ConsentStatus::Obtained);
    // A form is shown once.
    auto again = first.Show(form, 1);
    // Both levels are checked: the second showing ended, and it ended with an error.
    ASSERT_TRUE(again && *again);
  }
  nlohmann::json stored = File();
  EXPECT_EQ(stored[kPurposeConsentsKey], "1011111111");  // a text
  EXPECT_EQ(stored[kGdprAppliesKey], 1);                 // an integer
  // Uses default settings, so the status read before Update can come only from what the first
  // launch stored.
  ConsentLaunch second(data);
  EXPECT_EQ(second.sdk.Status(), ConsentStatus::Obtained) << "known before the update, as on a phone";
  EXPECT_FALSE(second.Update());
  EXPECT_EQ(second.sdk.Status(), ConsentStatus::Obtained);
  second.sdk.Reset();
  EXPECT_FALSE(second.Update());
  EXPECT_EQ(second.sdk.Status(), ConsentStatus::Required) << "a reset asks again";
  EXPECT_FALSE(second.prefs.Contains(kPurposeConsentsKey));
}

TEST_F(ConsentSdkTest, OutsideTheRegionNothingIsRequiredAndAShownFormDismissesAtOnce) {
  ConsentSettings s;
  s.region = "outside";
  ConsentLaunch l(data, s);
  bool presented = false;
  // The presenter is called when a form would reach the screen, which tells a form that was
  // skipped from one that was shown and closed quickly.
  l.sdk.SetFormPresenter([&](auto) { presented = true; });
  EXPECT_FALSE(l.Update());
  EXPECT_EQ(l.sdk.Status(), ConsentStatus::NotRequired);
  // The default of -1 tells a stored 0 from a key that was not written.
  EXPECT_EQ(l.prefs.GetInt(kGdprAppliesKey, -1), 0);
  auto [form, error] = l.Load();
  ASSERT_TRUE(form) << "a form may be available outside the region too";
  auto dismissed = l.Show(form, 0.01);
  ASSERT_TRUE(dismissed);
  EXPECT_FALSE(*dismissed);
  EXPECT_FALSE(presented);
  EXPECT_FALSE(l.prefs.Contains(kPurposeConsentsKey));
}

TEST_F(ConsentSdkTest, ADebugGeographyCountsOnlyForAListedTestDevice) {
  ConsentSettings s;
  s.region = "outside";
  ConsentLaunch l(data, s, "8f3a61c0");
  ConsentRequestParameters p;
  p.debugSettings.debugGeography = DebugGeography::EEA;
  // With another device's id the debug geography is ignored and the region stays "outside". The
  // second update changes nothing but the list, so the switch to Required is due to the id
  // matching regardless of case.
  p.debugSettings.testDeviceHashedIds = {"SOMEONE-ELSE"};
  l.Update(p);
  EXPECT_EQ(l.sdk.Status(), ConsentStatus::NotRequired);
  p.debugSettings.testDeviceHashedIds = {"8F3A61C0"};  // the caller sends it in upper case
  l.Update(p);
  EXPECT_EQ(l.sdk.Status(), ConsentStatus::Required);
}

TEST_F(ConsentSdkTest, FailuresOfTheSettingsComeBackAsFormErrors) {
  ConsentSettings failingUpdate;
  failingUpdate.update = "error";
  // This launch is a temporary, destroyed at the end of the statement, before the next one opens
  // the same folder.
  EXPECT_TRUE(ConsentLaunch(data, failingUpdate).Update());

  ConsentSettings noForm;
  noForm.formAvailable = false;
  ConsentLaunch l(data, noForm);
  // The update succeeds even though no form can be had; the lack of one shows in
  // IsConsentFormAvailable and as an error from Load.
  EXPECT_FALSE(l.Update());
  EXPECT_FALSE(l.sdk.IsConsentFormAvailable());
  auto [form, error] = l.Load();
  EXPECT_FALSE(form);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Message, "No available form can be built.");

  ConsentSettings failingLoad;
  failingLoad.loadForm = "error";
  ConsentLaunch m(data, failingLoad);
  m.Update();
  EXPECT_TRUE(m.Load().second);
}

TEST_F(ConsentSdkTest, ThePlayerWhoNeverAnswersKeepsTheFormUp) {
  ConsentSettings s;
  s.answer = "never";
  ConsentLaunch l(data, s);
  l.Update();
  // Ten minutes on the clock without an answer leave the dismissal at the outer nullopt and the
  // status at Required.
  auto shown = l.Show(l.Load().first, 600);
  EXPECT_EQ(shown, std::nullopt);
  EXPECT_TRUE(l.sdk.FormShowing());
  EXPECT_EQ(l.sdk.Status(), ConsentStatus::Required);
}

TEST_F(ConsentSdkTest, SharedPreferencesKeepTheirTypesAndSetABadFileAsideWithoutLosingIt) {
  {
    SharedPreferences p(data);
    p.SetString("text", "0101");
    p.SetInt("number", 3);
    // A key read as the wrong type throws, whereas an absent key quietly gives the caller's
    // default or nullopt.
    EXPECT_THROW(p.GetInt("text"), SharedPreferencesError);
    EXPECT_THROW(p.GetString("number"), SharedPreferencesError);
    EXPECT_EQ(p.GetInt("missing", 9), 9);
    EXPECT_EQ(p.GetString("missing"), std::nullopt);
  }
  SharedPreferences reread(data);
  EXPECT_EQ(reread.GetString("text"), "0101");
  EXPECT_EQ(reread.GetInt("number"), 3);
  EXPECT_EQ(reread.notice(), "");

  // The stream is a temporary, closed at the end of the statement, so the cut-off text is on disk
  // before the next object reads it.
  std::ofstream(data / SharedPreferences::kFileName) << "{\"IABTCF_gdprApplies\": 1,";
  SharedPreferences broken(data);
  EXPECT_NE(broken.notice().find("shared_prefs.json: not valid JSON"), std::string::npos) << broken.notice();
  EXPECT_FALSE(broken.Contains("IABTCF_gdprApplies"));
  std::ifstream aside(data / "shared_prefs.json.bad");
  std::string kept((std::istreambuf_iterator<char>(aside)), {});
  EXPECT_EQ(kept, "{\"IABTCF_gdprApplies\": 1,");

  // 1.5 is neither of the two types kept, so that entry is reported in the notice while its
  // neighbour still reads.
  std::ofstream(data / SharedPreferences::kFileName) << R"({"a": 1.5, "b": "ok"})";
  SharedPreferences odd(data);
  EXPECT_EQ(odd.GetString("b"), "ok");
  EXPECT_NE(odd.notice().find("'a' is neither an integer nor a text"), std::string::npos) << odd.notice();
}

TEST(ConsentAnswers, EachFormOfAnswerGivesItsPurposes) {
  EXPECT_EQ(ConsentAnswerPurposes("accept"), std::string(11, '1'));
  EXPECT_EQ(ConsentAnswerPurposes("reject"), std::string(11, '0'));
  // No value means that no answer is ever given, which differs from the empty text below: an
  // answer that names no purposes.
  EXPECT_EQ(ConsentAnswerPurposes("never"), std::nullopt);
  EXPECT_EQ(ConsentAnswerPurposes("purposes:10x"), "10x") << "odd strings are written as given";
  EXPECT_EQ(ConsentAnswerPurposes("purposes:"), "");
  EXPECT_THROW(ConsentAnswerPurposes("yes"), std::invalid_argument);
  EXPECT_THROW(ConsentAnswerPurposes("purposes:" + std::string(65, '1')), std::invalid_argument);
}

}  // namespace
