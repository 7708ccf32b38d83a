#include "engine/anim/animation_system.h"

#include <algorithm>

namespace engine {

void AnimationDriver::Awake() { runtime().GetSystem<AnimationSystem>().Add(*this); }

void AnimationSystem::AfterUpdate() {
  // Drivers are taken out only between frames: a handler may add drivers (a
  // new object) while we step, or even run a frame of its own, and the list
  // only grows meanwhile. Those added come after these and start next frame.
  // Only a freeing since the last pass can have left a handle empty.
  if (depth_ == 0 && rt_.frees() != checkedFrees_) {
    drivers_.erase(std::remove_if(drivers_.begin(), drivers_.end(), [](const Ref<AnimationDriver>& d) { return !d; }),
                   drivers_.end());
    checkedFrees_ = rt_.frees();
  }
  struct Depth {
    int& n;
    explicit Depth(int& d) : n(++d) {}
    ~Depth() { --n; }
  } depth(depth_);
  const TimeState& time = rt_.time();
  const size_t count = drivers_.size();
  for (size_t i = 0; i < count; ++i) {
    AnimationDriver* d = drivers_[i].get();
    if (!d || !d->isAlive() || !d->isActiveAndEnabled()) continue;
    float dt = d->unscaledTime ? time.unscaledDeltaTime : time.deltaTime;
    rt_.Guard(*d, "StepAnimation", [&] { d->StepAnimation(dt); });
  }
}

}  // namespace engine
