#include "engine/anim/animation_system.h"

#include <algorithm>

namespace engine {

void AnimationDriver::Awake() { runtime().GetSystem<AnimationSystem>().Add(*this); }

void AnimationSystem::AfterUpdate() {
  drivers_.erase(std::remove_if(drivers_.begin(), drivers_.end(), [](const Ref<AnimationDriver>& d) { return !d; }),
                 drivers_.end());
  // A handler may add drivers (a new object) while we step: walk a copy.
  stepping_ = drivers_;
  const TimeState& time = rt_.time();
  for (auto& ref : stepping_) {
    AnimationDriver* d = ref.get();
    if (!d || !d->isAlive() || !d->isActiveAndEnabled()) continue;
    float dt = d->unscaledTime ? time.unscaledDeltaTime : time.deltaTime;
    rt_.Guard(*d, "StepAnimation", [&] { d->StepAnimation(dt); });
  }
  stepping_.clear();
}

}  // namespace engine
