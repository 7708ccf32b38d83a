/*
 * Takes the game from the splash to the gameplay scene in one coroutine, started by Start, where
 * each wait must end before the next step runs.
 */
#include "game/ui/splash_screen.h"

#include "engine/component_registry.h"
#include "engine/runtime.h"
#include "game/audio/audio_manager.h"
#include "game/data/game_data.h"
#include "mediation/custom_ads_script.h"

void SplashScreen::Start() { StartCoroutine(Splash()); }

engine::Task SplashScreen::Splash() {
  if (auto audio = Orvel::Audio::AudioManager::Instance) audio->PlayBgm(audio->menuBg);
  co_await engine::WaitForSeconds(animationWaitTime);
  auto ads = TarnwickMediation::CustomAdsScript::Instance;
  if (!ads) co_return;  // no services: nothing will ever be ready
  // Starting here, after the animation wait, means the plugin's start-up time adds to the splash
  // time and does not overlap it.
  ads->StartMediationPlugin();
  co_await engine::WaitUntil(ads->IsPluginInitialized());
  ads->GameStartEvent();
  runtime().LoadScene(GameData::GAMEPLAY_SCENE_INDEX);
}

static engine::Registration<SplashScreen> splashScreenReg("SplashScreen",
                                              [](auto& f) { f.Field("animationWaitTime", &SplashScreen::animationWaitTime); });
