#pragma once
// The start-up's loading bar on the splash screen: it creeps at a tenth of
// the frame time while the services start, and fills at the frame time once
// they all have (at most a second later). A scene that shows it says so with
// IsUsingLoading, which makes the start-up wait a second of real time for the
// bar before it hands over. Main thread only.
#include "engine/component.h"
#include "engine/per_runtime.h"
#include "engine/ref.h"

namespace engine {
class Image;
}

namespace TarnwickMediation {

class LoadingScript : public engine::Component {
 public:
  static inline engine::RuntimeInstance<LoadingScript> Instance;

  engine::Ref<engine::Image> LoadingFillImage;
  bool IsUsingLoading = false;

  void Awake() override;
  void Start() override;
  void Update() override;
};

}  // namespace TarnwickMediation
