#pragma once
// AnimationSystem: moves every enabled Animator and Animation on once per
// frame, after Update (and the tasks and invocations that follow it) and
// before LateUpdate, so triggers set in Update show in the same frame and
// LateUpdate work (aiming, cameras) sees the frame's pose.
#include <vector>

#include "engine/runtime.h"

namespace engine {

// A component that the animation system drives.
class AnimationDriver : public Component {
 public:
  bool unscaledTime = false;  // designer: run on real time instead of game time

  void Awake() override;
  // Called once per frame while enabled, with this frame's step.
  virtual void StepAnimation(float dt) = 0;
};

class AnimationSystem : public System {
 public:
  explicit AnimationSystem(Runtime& rt) : rt_(rt) {}
  void Add(AnimationDriver& d) { drivers_.push_back(d.ref<AnimationDriver>()); }
  void AfterUpdate() override;

 private:
  Runtime& rt_;
  std::vector<Ref<AnimationDriver>> drivers_;
  int depth_ = 0;  // AfterUpdate calls under way
  uint64_t checkedFrees_ = 0;  // the runtime's frees() at the last pass over the handles
};

}  // namespace engine
