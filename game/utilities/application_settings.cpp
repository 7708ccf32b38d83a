/*
 * Hands three configured values to the runtime's application requests when the component starts,
 * and registers the same values as content fields. The sleep timeout is a word in content: the
 * codec turns it into the enumeration on reading and back on writing, and Start reduces it to a
 * yes-or-no request.
 */
#include "game/utilities/application_settings.h"

#include "engine/component_registry.h"
#include "engine/runtime.h"

using Orvel::Utilities::ApplicationSettings;

// The enumeration's values are negative, so its content form is read by name here.
template <>
struct engine::FieldCodec<ApplicationSettings::SleepTimeout> {
  static const char* Name() { return "enumeration"; }
  static void Read(ApplicationSettings::SleepTimeout& v, const Json& j, LoadContext&) {
    // The match is exact and case-sensitive, so "neversleep" or the number -1 ends in the
    // FieldError and does not fall back to a default.
    if (j == "NeverSleep") {
      v = ApplicationSettings::SleepTimeout::NeverSleep;
    } else if (j == "SystemSetting") {
      v = ApplicationSettings::SleepTimeout::SystemSetting;
    } else {
      throw FieldError("expected \"NeverSleep\" or \"SystemSetting\"");
    }
  }
  static Json Write(ApplicationSettings::SleepTimeout v, SaveContext&) {
    return v == ApplicationSettings::SleepTimeout::NeverSleep ? "NeverSleep" : "SystemSetting";
  }
};

void ApplicationSettings::Start() {
  engine::ApplicationRequests& app = runtime().application();
  app.multiTouchEnabled = multiTouchEnabled;
  app.targetFrameRate = targetFrameRate;
  app.screenNeverSleeps = sleepTimeout == SleepTimeout::NeverSleep;
}

static engine::Registration<ApplicationSettings> applicationSettingsReg("ApplicationSettings", [](auto& f) {
  f.Field("multiTouchEnabled", &ApplicationSettings::multiTouchEnabled);
  f.Field("targetFrameRate", &ApplicationSettings::targetFrameRate);
  f.Field("sleepTimeout", &ApplicationSettings::sleepTimeout);
});
