#pragma once
// What the running application asks of its platform: the frame rate, touch
// handling and the screen's sleep rule. The platform layer reads these.
namespace engine {

struct ApplicationRequests {
  int targetFrameRate = -1;  // -1: the platform's default
  bool idle = false;         // nothing on screen needs more than a calm frame rate (a menu at rest)
  bool multiTouchEnabled = true;
  bool screenNeverSleeps = false;
};

}  // namespace engine
