/*
 * Plays the consent flow in process: settings and a seeded random source decide how long each
 * request takes and whether it fails, and shared preferences remember the answer. Update settles
 * the status, LoadForm hands out numbered forms, and Show passes a form to the presenter, whose
 * answer returns through Answered to be stored. Outcomes are posted to thread_, so callbacks run
 * there and not in the caller's frame. mutex_ is not recursive, so Show releases it before the
 * presenter runs.
 */
#include "services/consent_sdk.h"

#include <algorithm>
#include <cctype>

namespace services {

namespace {
// The stand-in's error codes, as the real SDK numbers them.
constexpr int kErrorInternal = 1;
constexpr int kErrorInvalidOperation = 3;
// Every answer comes after its call, never inside the frame that asked (see ad_sdk_stand_in).
constexpr double kSoonestConsentJob = 0.001;

// Lets device ids match whatever their letter case. The cast to unsigned char is needed because
// toupper is undefined for negative char values.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

const char* ConsentStatusName(ConsentStatus s) {
  switch (s) {
    case ConsentStatus::Unknown: return "Unknown";
    case ConsentStatus::NotRequired: return "NotRequired";
    case ConsentStatus::Required: return "Required";
    case ConsentStatus::Obtained: return "Obtained";
  }
  return "Unknown";
}

ConsentSdk::ConsentSdk(ConsentSettings settings, std::string deviceId, SharedPreferences& prefs, ServiceClock& clock,
                       uint64_t seed)
    : settings_(std::move(settings)), deviceId_(Upper(std::move(deviceId))), prefs_(prefs), random_(seed),
      thread_("consent", clock) {
  // An answer of an earlier launch is known before any update, as on a phone.
  try {
    if (prefs_.GetInt(kStoredAnswerKey, 0) == 1) status_ = ConsentStatus::Obtained;
  } catch (const SharedPreferencesError&) {
    // A stored answer of the wrong type is no answer: the form asks again.
  }
  std::optional<std::string> headless = ConsentAnswerPurposes(settings_.answer);
  double after = settings_.answerSeconds;
  presenter_ = [this, headless, after](std::function<void(const std::string&)> answered) {
    if (!headless) return;  // "never": the form stays up
    Post(after, [answered, purposes = *headless] { answered(purposes); });
  };
}

// Picks a point between min and max: with 2 and 4 seconds, a draw of 0.25 gives 2 + 2 * 0.25 =
// 2.5. It locks mutex_ for random_, so a caller must not already hold it.
double ConsentSdk::NextLatency() {
  std::lock_guard lock(mutex_);
  return settings_.latency.min + (settings_.latency.max - settings_.latency.min) * random_.Value();
}

void ConsentSdk::Post(double delay, std::function<void()> job) { thread_.Post(std::max(delay, kSoonestConsentJob), std::move(job)); }

void ConsentSdk::Update(const ConsentRequestParameters& parameters, std::function<void(MaybeFormError)> done) {
  // A debug geography counts only for a device the request lists as a test device.
  const auto& debug = parameters.debugSettings;
  bool listed = std::any_of(debug.testDeviceHashedIds.begin(), debug.testDeviceHashedIds.end(),
                            [&](const std::string& id) { return Upper(id) == deviceId_; });
  bool eea = settings_.region == "EEA";
  // An unlisted device keeps the region's result; a listed one with NotEEA gets false even when
  // the region is EEA.
  if (listed && debug.debugGeography != DebugGeography::Disabled) eea = debug.debugGeography == DebugGeography::EEA;
  bool fails = settings_.update == "error";
  Post(NextLatency(), [this, eea, fails, done = std::move(done)] {
    if (fails) {
      done(FormError{kErrorInternal, "Error requesting consent information: the consent server did not answer."});
      return;
    }
    // The stored answer is read when the job runs, not when Update was called, so an answer saved
    // or reset in between counts.
    bool answered = false;
    try {
      answered = prefs_.GetInt(kStoredAnswerKey, 0) == 1;
    } catch (const SharedPreferencesError&) {
    }
    {
      std::lock_guard lock(mutex_);
      updated_ = true;
      status_ = !eea ? ConsentStatus::NotRequired : answered ? ConsentStatus::Obtained : ConsentStatus::Required;
    }
    if (!eea) prefs_.SetInt(kGdprAppliesKey, 0);
    done(std::nullopt);
  });
}

bool ConsentSdk::IsConsentFormAvailable() const {
  std::lock_guard lock(mutex_);
  return updated_ && settings_.formAvailable;
}

ConsentStatus ConsentSdk::Status() const {
  std::lock_guard lock(mutex_);
  return status_;
}

void ConsentSdk::LoadForm(std::function<void(ConsentForm, MaybeFormError)> done) {
  // Availability is sampled at the call, so a load asked for before any update has succeeded fails
  // even if an update completes before this job runs.
  bool available = IsConsentFormAvailable();
  bool fails = settings_.loadForm == "error";
  Post(NextLatency(), [this, available, fails, done = std::move(done)] {
    if (fails) {
      done({}, FormError{kErrorInternal, "Error loading the consent form: the form could not be fetched."});
      return;
    }
    if (!available) {
      done({}, FormError{kErrorInvalidOperation, "No available form can be built."});
      return;
    }
    ConsentForm form;
    {
      std::lock_guard lock(mutex_);
      form.id = nextForm_++;
      loaded_.push_back(form.id);
    }
    done(form, std::nullopt);
  });
}

void ConsentSdk::Show(ConsentForm form, std::function<void(MaybeFormError)> dismissed) {
  FormPresenter presenter;
  {
    std::lock_guard lock(mutex_);
    auto it = std::find(loaded_.begin(), loaded_.end(), form.id);
    if (it == loaded_.end() || showing_ != 0) {
      Post(0, [dismissed] {
        dismissed(FormError{kErrorInvalidOperation, "The form was not loaded, was used already, or another form is up."});
      });
      return;
    }
    // The form is used up here, before the status is looked at, so a form dismissed because no
    // consent is required cannot be shown again either.
    loaded_.erase(it);
    if (status_ != ConsentStatus::Required) {
      Post(0, [dismissed] { dismissed(std::nullopt); });
      return;
    }
    // Set before the presenter is called, because a presenter may answer at once and Answered
    // accepts only the id found here.
    showing_ = form.id;
    presenter = presenter_;
  }
  uint64_t id = form.id;
  presenter([this, id, dismissed](const std::string& purposes) { Answered(id, purposes, dismissed); });
}

// showing_ works as a ticket: the first answer with the matching id clears it. If form 3 is up and
// Reset sets showing_ to 0, an answer for 3 that arrives afterwards no longer matches and nothing
// is written.
void ConsentSdk::Answered(uint64_t form, const std::string& purposes, std::function<void(MaybeFormError)> dismissed) {
  {
    std::lock_guard lock(mutex_);
    if (showing_ != form) return;  // answered twice, or after a reset
    showing_ = 0;
  }
  // Written on the SDK's thread, as the real one writes its own preferences.
  Post(0, [this, purposes, dismissed] {
    try {
      prefs_.SetString(kPurposeConsentsKey, purposes);
      prefs_.SetInt(kGdprAppliesKey, 1);
      // The answered flag is written last, so a failure on an earlier value leaves it untouched
      // and the next update does not take the answer as given.
      prefs_.SetInt(kStoredAnswerKey, 1);
    } catch (const SharedPreferencesError& e) {
      dismissed(FormError{kErrorInternal, std::string("The answer could not be stored: ") + e.what()});
      return;
    }
    {
      std::lock_guard lock(mutex_);
      status_ = ConsentStatus::Obtained;
    }
    dismissed(std::nullopt);
  });
}

void ConsentSdk::Reset() {
  prefs_.Remove(kStoredAnswerKey);
  prefs_.Remove(kPurposeConsentsKey);
  prefs_.Remove(kGdprAppliesKey);
  std::lock_guard lock(mutex_);
  status_ = ConsentStatus::Unknown;
  updated_ = false;
  showing_ = 0;
}

void ConsentSdk::SetFormPresenter(FormPresenter presenter) {
  std::lock_guard lock(mutex_);
  presenter_ = std::move(presenter);
}

bool ConsentSdk::FormShowing() const {
  std::lock_guard lock(mutex_);
  return showing_ != 0;
}

}  // namespace services
