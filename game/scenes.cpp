/*
 * Ties scene indices to content files, each scene instantiating its own resource. The splash scene
 * and StartServices share BuildServices, so either way into the game makes the service objects.
 */
#include "game/scenes.h"

#include "engine/object_tree.h"
#include "engine/runtime.h"
#include "game/data/game_data.h"
#include "game/feedback/haptic_feedback.h"
#include "game/feedback/level_trace.h"
#include "mediation/custom_ads_script.h"

namespace {
// The service objects are made once and outlive every scene.
void BuildServices(engine::Runtime& rt) {
  // The ads instance stands for the whole set: once it exists, a repeated call builds no second
  // copy.
  if (TarnwickMediation::CustomAdsScript::Instance) return;
  engine::Ref<engine::GameObject> services = engine::Instantiate(engine::Resources::Load("Scenes/Services"));
  if (services) rt.DontDestroyOnLoad(*services);
}
}  // namespace

void RegisterGameScenes(engine::Runtime& rt) {
  rt.RegisterScene(GameData::SPLASH_SCENE_INDEX, [](engine::Runtime& r) {
    BuildServices(r);
    engine::Instantiate(engine::Resources::Load("Scenes/Splash"));
  });
  rt.RegisterScene(GameData::GAMEPLAY_SCENE_INDEX,
                   [](engine::Runtime&) { engine::Instantiate(engine::Resources::Load("Scenes/Gameplay")); });
  HapticFeedback::Listen(rt);
  TraceLevelEvents(rt);
}

void StartServices(engine::Runtime& rt) {
  // Comes first because the next line reads the instance; if that is still empty, nothing starts.
  BuildServices(rt);
  if (auto ads = TarnwickMediation::CustomAdsScript::Instance) ads->StartMediationPlugin();
}
