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
#include "game/player/web_shot.h"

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
  engine::Ref<engine::Transform> leftHand;
  engine::Ref<engine::Transform> rightHand;

  // Fires along direction and tells what the shot did (ShotFired goes out
  // with it). A ray that meets no wall fires nothing: the shot's `fired` is
  // false and the current wall stays.
  WebShot ShootWebAndHook(engine::Vector3 direction);
  // Where a shot along direction would go, without firing it: the clamped wall
  // point, and what it would catch on the way.
  struct Aim {
    bool hitsWall = false;
    engine::Vector3 wallPoint;
    bool catches = false;
    engine::Vector3 caughtPoint;
  };
  Aim Preview(engine::Vector3 direction) const;
  void AnimateWeb(engine::Vector3 direction, const engine::RaycastHit& target);
  void RetractWeb();
  void AdjustWallHitPoint();
  void SetFloorWall();
  void SetWall(engine::Ref<Wall> wall, engine::Vector3 wallPoint);
  engine::Vector3 GetWallHitPoint() const { return wallHit.point; }
  WallType GetWallHitType() const;
  void Setup(engine::Ref<engine::Transform> left, engine::Ref<engine::Transform> right);

 private:
  engine::Vector3 Origin() const;
  // The ray to the first wall and the sphere cast up to it, shared by a shot and its preview.
  bool CastToWall(engine::Vector3 direction, engine::RaycastHit& hit, engine::Ref<Wall>& wall) const;
};
