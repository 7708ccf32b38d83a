/*
 * Registers AdjustSettings under its class name and describes its app token and environment as
 * named fields.
 */
#include "mediation/adjust_settings.h"

#include "engine/component_registry.h"

namespace TarnwickMediation {

static engine::Registration<AdjustSettings> adjustSettingsReg("AdjustSettings", [](auto& f) {
  f.Field("appToken", &AdjustSettings::appToken);
  f.Field("environment", &AdjustSettings::environment);
});

}  // namespace TarnwickMediation
