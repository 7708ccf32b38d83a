#pragma once
// Casts the hero's web: finds the wall the aiming ray meets, clamps the point
// onto that wall's usable stretch, looks along the same line (up to that
// point) for something to hook or break, and starts the rope. It also finds
// the wall under the hero at placement and records the wall a fall lands on.
#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/physics/physics_types.h"
#include "engine/ref.h"
#include "engine/transform.h"
#include "game/data/game_enums.h"

class Wall;
class WebAnimator;

class WebShooter : public engine::Component {
 public:
  engine::Ref<engine::Transform> origin;  // every cast starts here
  engine::Ref<WebAnimator> webAnimator2D;
  float spherecastRadius = 0.3f;
  float spherecastDistance = 100;
  engine::Ref<engine::AudioSource> webSound;
  engine::LayerMask wallLayerMask = 0;
  engine::Ref<Wall> currentWall;
  engine::RaycastHit wallHit;  // its point is the clamped target
  engine::LayerMask hookLayerMask = 0;
  bool isItemHooked = false;
  bool rockHit = false;
  engine::RaycastHit hookItemHit;  // empty when the last hook cast found nothing
  engine::Ref<engine::Transform> leftHand;
  engine::Ref<engine::Transform> rightHand;

  // Fires along direction. Returns what the hook cast caught (a rock too), or
  // empty. A ray that meets no wall fires nothing: lastShotFoundWall() is then
  // false and the earlier shot's results stay.
  engine::Ref<engine::Transform> ShootWebAndHook(engine::Vector3 direction);
  bool lastShotFoundWall() const { return lastShotFoundWall_; }
  void AnimateWeb(engine::Vector3 direction);
  void RetractWeb();
  void AdjustWallHitPoint();
  void SetFloorWall();
  void SetWall(engine::Ref<Wall> wall, engine::Vector3 wallPoint);
  engine::Vector3 GetWallHitPoint() const { return wallHit.point; }
  WallType GetWallHitType() const;
  void Setup(engine::Ref<engine::Transform> left, engine::Ref<engine::Transform> right);

 private:
  engine::Vector3 Origin() const;
  bool lastShotFoundWall_ = false;
};
