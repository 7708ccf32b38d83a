/*
 * Fills the splash bar a little each frame, at a speed picked by whether PluginsInitializerScript
 * reports its start sequence finished.
 */
#include "mediation/loading_script.h"

#include <algorithm>

#include "engine/component_registry.h"
#include "engine/runtime.h"
#include "engine/ui/image.h"
#include "mediation/plugins_initializer_script.h"
#include "mediation/sdk_manager.h"

namespace TarnwickMediation {

void LoadingScript::Awake() {
  // While one instance is set, a later one does not replace it.
  if (!Instance) Instance = ref<LoadingScript>();
}

void LoadingScript::Start() {
  if (LoadingFillImage) LoadingFillImage->fillAmount = 0;
}

void LoadingScript::Update() {
  if (!LoadingFillImage || LoadingFillImage->fillAmount >= 1) return;
  auto sdk = SDKManager::Instance;
  bool ready = sdk && sdk->pluginsInitializerScript && sdk->pluginsInitializerScript->AllSDKInitialized;
  float dt = runtime().time().deltaTime;
  // An empty bar would creep for 10 seconds; at 0.3 when the services are ready it needs 0.7
  // seconds more.
  LoadingFillImage->fillAmount = std::min(1.0f, LoadingFillImage->fillAmount + (ready ? dt : dt / 10));
}

static engine::Registration<LoadingScript> loadingScriptReg("LoadingScript", [](auto& f) {
  f.Field("LoadingFillImage", &LoadingScript::LoadingFillImage);
  f.Field("IsUsingLoading", &LoadingScript::IsUsingLoading);
});

}  // namespace TarnwickMediation
