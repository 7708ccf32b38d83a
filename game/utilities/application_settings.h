#pragma once
// Applies the frame rate, touch and screen-sleep requests before the first frame.
#include <array>

#include "engine/component.h"

namespace Orvel::Utilities {

class ApplicationSettings : public engine::Component {
 public:
  enum class SleepTimeout { NeverSleep = -1, SystemSetting = -2 };
  bool multiTouchEnabled = true;
  int targetFrameRate = 300;
  SleepTimeout sleepTimeout = SleepTimeout::NeverSleep;
  void Start() override;
};

}  // namespace Orvel::Utilities
