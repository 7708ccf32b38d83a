/*
 * Keeps one loading screen across scenes and runs a timed bar ahead of a callback. Show turns the
 * screen on and starts Loading as a coroutine, which fills the bar frame by frame, hides the
 * screen and then calls OnComplete.
 */
#include "game/ui/loading_screen.h"

#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/image.h"
#include "mediation/custom_ads_script.h"

void LoadingScreen::Awake() {
  // A later copy destroys itself and returns before it can replace Instance.
  if (Instance) {
    runtime().Destroy(gameObject());
    return;
  }
  Instance = ref<LoadingScreen>();
  transform().SetParent(nullptr, false);  // only a root object outlives its scene
  runtime().DontDestroyOnLoad(gameObject());
}

engine::Task LoadingScreen::Loading(std::function<void()> OnComplete) {
  auto ads = TarnwickMediation::CustomAdsScript::Instance;
  if (!ads || !ads->ShowLoading) {
    if (OnComplete) OnComplete();
    co_return;
  }
  float fill = 0;
  if (loadingFillBar) loadingFillBar->fillAmount = 0;
  // Waiting a frame first leaves the bar at zero and keeps the starting frame's time out of the
  // fill.
  co_await engine::NextFrame();
  while (true) {
    // With loadingTime 0.1, a frame of 0.02 seconds adds a fifth. A loadingTime of zero or less
    // fills the bar in one step.
    fill += loadingTime > 0 ? engine::Time::unscaledDeltaTime() / loadingTime : 1;
    if (loadingFillBar) loadingFillBar->fillAmount = fill < 1 ? fill : 1;
    if (fill >= 1) break;
    co_await engine::NextFrame();
  }
  if (loadingScreen) loadingScreen->SetActive(false);
  if (OnComplete) OnComplete();
}

void LoadingScreen::Show(std::function<void()> OnComplete) {
  auto ads = TarnwickMediation::CustomAdsScript::Instance;
  if (loadingScreen && ads && ads->ShowLoading) loadingScreen->SetActive(true);
  StartCoroutine(Loading(std::move(OnComplete)));
}

static engine::Registration<LoadingScreen> loadingScreenReg("LoadingScreen", [](auto& f) {
  f.Field("loadingTime", &LoadingScreen::loadingTime);
  f.Field("loadingFillBar", &LoadingScreen::loadingFillBar);
  f.Field("loadingScreen", &LoadingScreen::loadingScreen);
});
