#pragma once
// GDPRConsentHandler: gathers the player's privacy consent at start-up
// through the consent SDK (IAB TCF). It asks for the consent information,
// loads the form, shows it when consent is required, and once the form is
// dismissed reads the TCF values the SDK wrote into the shared preferences.
// From them it derives whether the GDPR applies and whether ads may be
// personalised, and hands both to analytics. Start-up waits for it: until
// GDPRInitialization (completed) or IsTimedOut (8 s passed without a form on
// screen, or no network at all).
//
// The purpose-consent text must hold 10 or 11 characters, each '0' or '1'
// (purpose 1 first); anything else is reported as an error event naming the
// file and the fault, and nothing is handed over.
//
// The SDK calls back on its own thread; every callback only hands its work
// to the main thread (ThreadDispatcher), where all of this runs.
#include <array>
#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/prefs.h"
#include "services/consent_sdk.h"

namespace TarnwickMediation {

class GDPRConsentHandler : public engine::Component {
 public:
  static constexpr const char* kTimeOutName = "GDPRConsentDialogue";
  static constexpr int kTimeOutSeconds = 8;
  static constexpr const char* kConsentSentKey = "ConsentWasGatheredAndSent";

  services::ConsentForm _consentForm;
  bool IsTimedOut = false;
  bool DialogueWasLoadedAndShown = false;
  std::array<char, 11> purposeConsentsDefault{};
  char purposeOneString = '\0';
  char ispersonlizd = '\0';

  // Stored in the preference store: consent is passed on once per installation.
  static bool ConsentWasGatheredAndSent() { return engine::PlayerPrefs::GetInt(kConsentSentKey, 0) != 0; }
  static void SetConsentWasGatheredAndSent(bool value) { engine::PlayerPrefs::SetInt(kConsentSentKey, value ? 1 : 0); }

  void StartGDPRConsentInitialization();
  void GetGDPRStatus();
  void LoadConsentForm();
  void OnConsentInfoUpdated(services::MaybeFormError error);
  void OnLoadConsentForm(services::ConsentForm consentForm, services::MaybeFormError error);
  void OnShowForm(services::MaybeFormError error);

 private:
  // Reads and checks the TCF values, decides, and hands them over; throws
  // with the fault's description when they do not read.
  void ReadConsentValues();
  void SetGDPRInitialization(bool value);
  services::ConsentSdk& Sdk();
  std::optional<int> handedOverRegion_;  // what reached analytics, for the start-up's report
};

}  // namespace TarnwickMediation
