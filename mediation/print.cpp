/*
 * Tests the log switch, joins a line's parts and writes them; both Message overloads test before
 * joining, so a silenced line builds no string.
 */
#include "mediation/print.h"

#include "engine/log.h"
#include "mediation/custom_ads_script.h"
#include "mediation/plugins_initializer_script.h"
#include "mediation/sdk_manager.h"

namespace TarnwickMediation {

bool Print::IsOn() {
  auto sdk = SDKManager::Instance;
  bool remoteReady = sdk && sdk->pluginsInitializerScript && sdk->pluginsInitializerScript->FirebaseInitialized;
  // Until the remote settings are in, testing mode alone decides; with no manager the log is off.
  if (!remoteReady) return sdk && sdk->InTestingMode;
  auto ads = CustomAdsScript::Instance;
  return ads && ads->SHOW_VERBOSE;
}

std::string Print::Join(const std::vector<std::string>& messages) {
  std::string line;
  for (const std::string& m : messages) {
    // Tests the line so far: "" and "a" give "a", while "a" and "" give "a : ".
    if (!line.empty()) line += " : ";
    line += m;
  }
  return line;
}

void Print::Message(const std::vector<std::string>& messages) {
  if (!IsOn()) return;
  engine::Log::Write(Join(messages));
}

void Print::Message(std::initializer_list<std::string_view> messages) {
  if (!IsOn()) return;
  std::vector<std::string> parts(messages.begin(), messages.end());
  engine::Log::Write(Join(parts));
}

}  // namespace TarnwickMediation
