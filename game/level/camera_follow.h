#pragma once
// Keeps the hero in view by moving the camera vertically only, within the
// level's limits, and flies it to the victory viewpoint when the level is won.
#include <functional>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/transform.h"
#include "game/level/level_info.h"

class CameraFollow : public engine::Component {
 public:
  engine::Ref<engine::Transform> playerFollowPoint;
  float speed = 10;
  CameraAnchors cameraAnchors;
  float bgLocalYPos = -18.82197f;
  engine::Ref<engine::Transform> bg;
  engine::Ref<engine::Transform> victoryCameraPoint;
  float onVictorySpeed = 25;
  std::function<void()> OnVictoryAnimationComplete;  // nothing raises it
  bool playVictoryAnimation = false;

  void Setup(const CameraAnchors& anchors, engine::Ref<engine::Transform> background);
  void OnVictory();
  void LateUpdate() override;
};
