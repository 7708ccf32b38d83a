/*
 * Holds the outside links and opens addresses through the device platform, logging an exception
 * instead of passing it on to the caller.
 */
#include "mediation/game_links.h"

#include "engine/component_registry.h"
#include "mediation/print.h"
#include "mediation/sdk_manager.h"
#include "services/device_platform.h"

namespace TarnwickMediation {

void GameLinks::Awake() {
  // The first object to wake keeps the role; a later one does not replace it.
  if (!Instance) Instance = ref<GameLinks>();
}

void GameLinks::Open(const std::string& address) {
  try {
    SDKManager::Platform().OpenAddress(address);
  } catch (const std::exception& e) {
    Print::Message({Print::error, "OpenURL", e.what()});
  }
}

static engine::Registration<GameLinks> gameLinksReg("GameLinks", [](auto& f) {
  f.Field("RateUs", &GameLinks::RateUs);
  f.Field("MoreGames", &GameLinks::MoreGames);
  f.Field("PrivacyPolicy", &GameLinks::PrivacyPolicy);
});

}  // namespace TarnwickMediation
