/*
 * Moves the camera once per LateUpdate in one of two modes. Until OnVictory it tracks the height
 * of playerFollowPoint between the anchors given to Setup; afterwards playVictoryAnimation stays
 * set and the camera heads for victoryCameraPoint instead.
 */
#include "game/level/camera_follow.h"

#include <algorithm>

#include "engine/component_registry.h"
#include "engine/time.h"

using engine::Vector3;

void CameraFollow::Setup(const CameraAnchors& anchors, engine::Ref<engine::Transform> background) {
  cameraAnchors = anchors;
  // The anchors are stored before this return, so a level without a background still has its
  // limits.
  if (!background) return;
  bg = background;
  bg->SetParent(&transform(), true);
  bg->SetLocalPosition({bg->localPosition().x, bgLocalYPos, bg->localPosition().z});
}

void CameraFollow::OnVictory() {
  playVictoryAnimation = true;
  // Detached so that it does not fly along with the camera.
  if (bg) bg->SetParent(nullptr, true);
}

void CameraFollow::LateUpdate() {
  engine::Transform& cam = transform();
  float dt = engine::Time::deltaTime();
  if (playVictoryAnimation) {
    if (cam.localPosition().magnitude() > 0.01f && victoryCameraPoint) {
      cam.SetPosition(Vector3::MoveTowards(cam.position(), victoryCameraPoint->position(), onVictorySpeed * dt));
    }
    return;
  }
  if (!playerFollowPoint) return;
  Vector3 p = cam.position();
  float y = engine::Mathf::MoveTowards(p.y, playerFollowPoint->position().y, speed * dt);
  // A missing anchor leaves its side open. With min at 0 and a step to -0.5, y becomes 0.
  if (cameraAnchors.min && y < cameraAnchors.min->position().y) {
    y = cameraAnchors.min->position().y;
  } else if (cameraAnchors.top && y > cameraAnchors.top->position().y) {
    y = cameraAnchors.top->position().y;
  }
  cam.SetPosition({p.x, y, p.z});
}

static engine::Registration<CameraFollow> cameraFollowReg("CameraFollow", [](auto& f) {
  f.Field("playerFollowPoint", &CameraFollow::playerFollowPoint);
  f.Field("speed", &CameraFollow::speed);
  f.Field("bgLocalYPos", &CameraFollow::bgLocalYPos);
  f.Field("victoryCameraPoint", &CameraFollow::victoryCameraPoint);
  f.Field("onVictorySpeed", &CameraFollow::onVictorySpeed);
});
