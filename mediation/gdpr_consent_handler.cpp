/*
 * Drives the consent exchange as a chain of main-thread steps: reachability test, information
 * update, form load, form display, reading of the stored answer. Each SDK callback queues the next
 * step on ThreadDispatcher, and that step first tests that the component still exists. The steps
 * share IsTimedOut and DialogueWasLoadedAndShown with a countdown that runs beside them, so
 * whichever settles first makes the other stand down. A dismissed form leads to a second load, and
 * it is that pass, finding consent no longer required, that publishes the settled event.
 */
#include "mediation/gdpr_consent_handler.h"

#include <cctype>
#include <stdexcept>

#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "mediation/analytics_manager.h"
#include "mediation/error_event.h"
#include "mediation/plugins_initializer_script.h"
#include "mediation/print.h"
#include "mediation/sdk_manager.h"
#include "mediation/startup_event.h"
#include "mediation/thread_dispatcher.h"
#include "services/device_platform.h"
#include "services/service_hub.h"

namespace TarnwickMediation {

namespace {

PluginsInitializerScript* Plugins() {
  auto sdk = SDKManager::Instance;
  return sdk ? sdk->pluginsInitializerScript.get() : nullptr;
}

// A failing query counts as offline here, so start-up settles as timed out at once instead of
// waiting for an SDK that may not answer.
bool Reachable() {
  try {
    return SDKManager::Platform().IsReachable();
  } catch (const std::exception& e) {
    Print::Message({Print::error, "IsReachable", e.what()});
    return false;
  }
}

// The positions (purpose - 1) that decide personalisation, tested in this order.
constexpr int kPersonalised[] = {0, 1, 2, 3, 6, 8, 9};
// A subset of the list above without positions 2 and 3, so the longer list has to be tested first:
// tested second, it would never decide anything.
constexpr int kNotPersonalised[] = {0, 1, 6, 8, 9};
constexpr size_t kFewestPurposes = 10;  // the decision reads up to purpose 10

template <size_t N>
bool AllGiven(const std::string& p, const int (&positions)[N]) {
  for (int i : positions) {
    if (p[i] != '1') return false;
  }
  return true;
}

}  // namespace

services::ConsentSdk& GDPRConsentHandler::Sdk() { return services::ServiceHub::Of(runtime()).consent(); }

void GDPRConsentHandler::SetGDPRInitialization(bool value) {
  if (auto* p = Plugins()) p->GDPRInitialization = value;
}

void GDPRConsentHandler::StartGDPRConsentInitialization() {
  // Both flags are cleared first, so a repeated run is not stopped by the outcome of an earlier
  // one.
  IsTimedOut = false;
  DialogueWasLoadedAndShown = false;
  if (!Reachable()) {
    SetGDPRInitialization(false);
    IsTimedOut = true;
    PublishConsentSettled(runtime(), {"TimedOut", std::nullopt, ispersonlizd});
    return;
  }
  GetGDPRStatus();
}

void GDPRConsentHandler::GetGDPRStatus() {
  Print::Message({Print::gdpr, "Getting Status..."});
  SetGDPRInitialization(false);
  auto self = ref<GDPRConsentHandler>();
  auto sdk = SDKManager::Instance;
  if (sdk) {
    // When the 8 seconds are up this stands down if consent has completed or a form is on screen:
    // a player who takes 30 seconds over the form is not timed out. Otherwise it settles with no
    // region and lets start-up go on.
    sdk->StartRequestTimeOut(kTimeOutName, kTimeOutSeconds, [self] {
      if (!self) return;
      auto* p = Plugins();
      if ((p && p->GDPRInitialization) || self->DialogueWasLoadedAndShown) return;
      self->SetGDPRInitialization(false);
      self->IsTimedOut = true;
      Print::Message({Print::gdpr, "IsTimedOut"});
      PublishConsentSettled(self->runtime(), {"TimedOut", std::nullopt, self->ispersonlizd});
    });
    // The countdown outlives the scene it began in: going straight to the game
    // loads the gameplay scene while consent is still being gathered.
    if (engine::GameObject* timer = runtime().Find(kTimeOutName)) runtime().DontDestroyOnLoad(*timer);
  }
  auto queue = ThreadDispatcher::Queue();
  // Runs on the SDK's thread, so it touches nothing but the captured queue and copies the error;
  // self is tested later, on the main thread.
  auto updated = [queue, self](services::MaybeFormError error) {
    queue->Enqueue([self, error] {
      if (self) self->OnConsentInfoUpdated(error);
    });
  };
  services::ConsentRequestParameters request;
  request.tagForUnderAgeOfConsent = false;
  if (sdk && sdk->InTestingMode) {
    std::string id = services::ServiceHub::Of(runtime()).settings().device.deviceId;
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (char& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    Print::Message({Print::gdpr, "ID", id});
    request.debugSettings.debugGeography = services::DebugGeography::EEA;
    request.debugSettings.testDeviceHashedIds = {id};
    Sdk().Update(request, updated);  // testing mode asks whatever the time-out says
    return;
  }
  if (!IsTimedOut) Sdk().Update(request, updated);
  Print::Message({Print::gdpr, "Update"});
}

void GDPRConsentHandler::OnConsentInfoUpdated(services::MaybeFormError error) {
  Print::Message({Print::gdpr, "OnConsentInfoUpdated"});
  // Neither an error nor a missing form publishes anything here. The flag stays false and the
  // countdown ends the wait: an error after 2 seconds lets start-up go on at 8.
  if (error) {
    SetGDPRInitialization(false);
    Print::Message({Print::gdpr, error->Message});
    return;
  }
  if (IsTimedOut) return;
  if (Sdk().IsConsentFormAvailable()) {
    Print::Message({Print::gdpr, "Consent Form Is Available"});
    LoadConsentForm();
  } else {
    SetGDPRInitialization(false);
    Print::Message({Print::gdpr, "Consent Form Is Not Available"});
  }
}

void GDPRConsentHandler::LoadConsentForm() {
  Print::Message({Print::gdpr, "LoadConsentForm"});
  if (IsTimedOut) return;
  auto queue = ThreadDispatcher::Queue();
  auto self = ref<GDPRConsentHandler>();
  Sdk().LoadForm([queue, self](services::ConsentForm form, services::MaybeFormError error) {
    queue->Enqueue([self, form, error] {
      if (self) self->OnLoadConsentForm(form, error);
    });
  });
}

void GDPRConsentHandler::OnLoadConsentForm(services::ConsentForm consentForm, services::MaybeFormError error) {
  Print::Message({Print::gdpr, "OnLoadConsentForm"});
  if (error) {
    SetGDPRInitialization(false);
    Print::Message({Print::gdpr, error->Message});
    return;
  }
  if (IsTimedOut) return;
  _consentForm = consentForm;
  // The status picks the branch. Required shows the form; the reload after its dismissal comes
  // back here and takes the other branch. A player who answered in an earlier session goes
  // straight to that branch, with no region and no personalisation value read in this run.
  services::ConsentStatus status = Sdk().Status();
  if (status == services::ConsentStatus::Required) {
    Print::Message({Print::gdpr, "Show"});
    // Raised before Show, so that the countdown cannot settle while the form is coming up.
    DialogueWasLoadedAndShown = true;
    auto queue = ThreadDispatcher::Queue();
    auto self = ref<GDPRConsentHandler>();
    Sdk().Show(_consentForm, [queue, self](services::MaybeFormError e) {
      queue->Enqueue([self, e] {
        if (self) self->OnShowForm(e);
      });
    });
    return;
  }
  Print::Message({Print::gdpr, "Consent Status", services::ConsentStatusName(status)});
  DialogueWasLoadedAndShown = false;
  SetGDPRInitialization(true);
  PublishConsentSettled(runtime(), {services::ConsentStatusName(status), handedOverRegion_, ispersonlizd});
}

void GDPRConsentHandler::OnShowForm(services::MaybeFormError error) {
  if (error) {
    SetGDPRInitialization(false);
    Print::Message({Print::gdpr, error->Message});
    // The time-out was disarmed by the form on screen: without this nothing
    // would let start-up go on. It goes on without consent, as after a time-out.
    if (DialogueWasLoadedAndShown && !IsTimedOut) {
      IsTimedOut = true;
      PublishConsentSettled(runtime(), {"TimedOut", std::nullopt, ispersonlizd});
    }
    return;
  }
  // Consent counts as completed before the values are read: a malformed text becomes an error
  // event and does not hold start-up back.
  SetGDPRInitialization(true);
  Print::Message({Print::gdpr, "Consent Status", services::ConsentStatusName(Sdk().Status())});
  try {
    ReadConsentValues();
  } catch (const std::exception& e) {
    // Analytics sends every error event of the layer on (AnalyticsManager.SendErrorsEvent).
    SendErrorEvent(runtime(), std::string("On OnShowForm : ") + e.what());
  }
  if (!IsTimedOut) LoadConsentForm();
}

// Every check comes before the first member is changed, so a throw leaves the earlier values in
// place and hands nothing to analytics.
void GDPRConsentHandler::ReadConsentValues() {
  services::SharedPreferences& prefs = services::ServiceHub::Of(runtime()).sharedPreferences();
  const std::string file = prefs.name();
  std::optional<std::string> stored;
  int applies = 0;
  try {
    stored = prefs.GetString(services::kPurposeConsentsKey);
    applies = prefs.GetInt(services::kGdprAppliesKey, 0);
  } catch (const services::SharedPreferencesError& e) {
    throw std::runtime_error(file + ": " + e.what());
  }
  if (!stored) throw std::runtime_error(file + ": " + services::kPurposeConsentsKey + " is not set");
  const std::string& p = *stored;
  Print::Message({Print::gdpr, "purposeConsents", p, "Length", std::to_string(p.size())});
  Print::Message({Print::gdpr, "GdprApplies", std::to_string(applies)});
  // A malformed text is reported rather than read in part.
  auto fault = [&](const std::string& what) {
    return std::runtime_error(file + ": " + services::kPurposeConsentsKey + " '" + p + "' " + what);
  };
  if (p.empty()) throw fault("is empty");
  if (p.size() < kFewestPurposes) throw fault("is too short: 10 or 11 purposes expected");
  if (p.size() > purposeConsentsDefault.size()) throw fault("is too long: 10 or 11 purposes expected");
  if (p.find_first_not_of("01") != std::string::npos) throw fault("holds characters other than '0' and '1'");
  if (applies != 0 && applies != 1) {
    throw std::runtime_error(file + ": " + services::kGdprAppliesKey + " is " + std::to_string(applies) + ", not 0 or 1");
  }
  // With a text of 10 characters the last entry gets no value from the loop, so it is set to '0'
  // here instead of keeping an older one.
  purposeConsentsDefault.fill('0');
  for (size_t i = 0; i < p.size(); ++i) {
    purposeConsentsDefault[i] = p[i];
    Print::Message({Print::gdpr, "purposeConsents values", std::to_string(i), std::string(1, p[i])});
  }
  // '1111001011' has all seven positions given and yields '1'; '1100001011' lacks positions 2 and
  // 3 and yields '0'. Ten zeros match neither list and leave ispersonlizd as it was, '\0' on a
  // first read.
  if (AllGiven(p, kPersonalised)) {
    ispersonlizd = '1';
  } else if (AllGiven(p, kNotPersonalised)) {
    ispersonlizd = '0';
  }
  purposeOneString = purposeConsentsDefault[0];
  if (auto analytics = AnalyticsManager::Instance) analytics->SetConsentParameters(applies, ispersonlizd);
  handedOverRegion_ = applies;
  Print::Message({Print::gdpr, "purposeConsents", p, "GdprApplies", std::to_string(applies)});
  Print::Message({Print::gdpr, "ispersonalized ads", ispersonlizd ? std::string(1, ispersonlizd) : std::string()});
}

static engine::Registration<GDPRConsentHandler> gdprConsentHandlerReg("GDPRConsentHandler", [](auto&) {});

}  // namespace TarnwickMediation
