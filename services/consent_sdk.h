#pragma once
// Our consent SDK, following the IAB TCF flow: an information update tells
// whether consent is required (from the device's region, or a debug
// geography for a listed test device) and whether a form is available; the
// form is loaded, shown, and when the player has answered it writes the TCF
// values to the platform's shared preferences:
//   "IABTCF_PurposeConsents"  text, one '0' or '1' per purpose (purpose 1 first)
//   "IABTCF_gdprApplies"      integer, 1 when the GDPR applies, 0 when not
// The answer is kept there too, so the form is asked once per installation
// (Reset forgets it).
//
// Who shows the form is the presenter's business: `play` draws a real screen;
// by default the settings' answer comes after answerSeconds, as a headless
// player. Update, LoadForm and the dismissal answer on the SDK's own thread
// (the caller hands its work to the main thread); Show is called on the main
// thread, and so is the presenter. The queries are safe from any thread.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/random.h"
#include "services/service_thread.h"
#include "services/services_settings.h"
#include "services/shared_preferences.h"

namespace services {

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
const char* ConsentStatusName(ConsentStatus s);

enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentDebugSettings {
  DebugGeography debugGeography = DebugGeography::Disabled;
  std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
  ConsentDebugSettings debugSettings;
};

struct FormError {
  int ErrorCode = 0;
  std::string Message;
};
using MaybeFormError = std::optional<FormError>;

// A loaded form; 0 is none. A form is shown once.
struct ConsentForm {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

// The shared-preference keys of the framework and of the stand-in itself.
inline constexpr const char* kPurposeConsentsKey = "IABTCF_PurposeConsents";
inline constexpr const char* kGdprAppliesKey = "IABTCF_gdprApplies";
inline constexpr const char* kStoredAnswerKey = "ConsentSdk_Answered";

class ConsentSdk {
 public:
  // Gets the player's purpose consents on the main thread and calls answered
  // with them once (from any thread).
  using FormPresenter = std::function<void(std::function<void(const std::string& purposeConsents)> answered)>;

  ConsentSdk(ConsentSettings settings, std::string deviceId, SharedPreferences& prefs, ServiceClock& clock,
             uint64_t seed);

  void Update(const ConsentRequestParameters& parameters, std::function<void(MaybeFormError)> done);
  bool IsConsentFormAvailable() const;
  ConsentStatus Status() const;
  void LoadForm(std::function<void(ConsentForm, MaybeFormError)> done);
  // Main thread. A form shown when consent is not required is dismissed at once.
  void Show(ConsentForm form, std::function<void(MaybeFormError)> dismissed);
  // Forgets the stored answer and the TCF values: the next update asks again.
  void Reset();

  void SetFormPresenter(FormPresenter presenter);
  // Whether a form is on screen waiting for its answer.
  bool FormShowing() const;

 private:
  double NextLatency();
  void Post(double delay, std::function<void()> job);
  void Answered(uint64_t form, const std::string& purposes, std::function<void(MaybeFormError)> dismissed);

  ConsentSettings settings_;
  std::string deviceId_;
  SharedPreferences& prefs_;
  mutable std::mutex mutex_;  // guards what follows
  engine::RandomSource random_;
  ConsentStatus status_ = ConsentStatus::Unknown;
  bool updated_ = false;
  uint64_t nextForm_ = 1;
  std::vector<uint64_t> loaded_;  // forms loaded and not yet shown
  uint64_t showing_ = 0;
  FormPresenter presenter_;
  ServiceThread thread_;  // last: stops before the state above goes
};

}  // namespace services
