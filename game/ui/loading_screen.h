#pragma once
// The loading bar run before each reload of the gameplay scene and before a
// revive resumes: it fills over `loadingTime` seconds of real time (slow
// motion does not slow it), then hides and runs what was waiting. Whether it
// shows at all is the remote flag ShowLoading; off, the callback runs at once.
// One instance lives for the whole run: later copies remove themselves.
#include <functional>

#include "engine/component.h"
#include "engine/per_runtime.h"
#include "engine/ref.h"
#include "engine/task.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

class LoadingScreen : public engine::Component {
 public:
  static inline engine::RuntimeInstance<LoadingScreen> Instance;

  float loadingTime = 0.1f;
  engine::Ref<engine::Image> loadingFillBar;
  engine::Ref<engine::GameObject> loadingScreen;

  void Awake() override;
  engine::Task Loading(std::function<void()> OnComplete);
  // Shows the screen and runs Loading on it.
  void Show(std::function<void()> OnComplete);
};
