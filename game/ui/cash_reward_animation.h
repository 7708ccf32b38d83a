#pragma once
// The cash burst after a claimed reward: the icons spring out from the centre
// of their anchors to their designed places at 750 units a second, wait
// `delay`, then fly into the cash counter's icon at 5000 a second and vanish.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace engine {
class RectTransform;
}

class CashRewardAnimation : public engine::Component {
 public:
  static constexpr float kBurstSpeed = 750;
  static constexpr float kCollectSpeed = 5000;

  float delay = 0.2f;
  engine::Ref<engine::RectTransform> referenceIcon;
  std::vector<engine::Ref<engine::RectTransform>> animationIcons;
  float elpasedTime = 0;
  std::vector<engine::Vector2> localPos;  // each icon's designed place: its burst target
  bool burstMove = false;
  bool referenceMove = false;

  void Awake() override;
  void Update() override;

  void Burst();
  void DisableAfterAnimation();

 private:
  bool StepBurst(float dt);
  bool StepCollection(float dt);
};
