/*
 * Turns an aiming direction into a web shot: a ray finds the wall, the hit is clamped to the
 * wall's anchors, and a sphere swept along the same direction looks for something to hook or
 * break. The outcome drives the rope and the sound and goes out as ShotFired. Preview repeats
 * these casts but leaves the component unchanged. A shot, SetFloorWall and SetWall all write
 * wallHit and currentWall, which the getters read.
 */
#include "game/player/web_shooter.h"

#include <algorithm>

#include "engine/component_registry.h"
#include "engine/event_channel.h"
#include "engine/game_object.h"
#include "engine/physics/physics.h"
#include "game/environment/wall.h"
#include "game/environment/roles.h"
#include "game/level/level_events.h"
#include "game/player/web_animator.h"

using engine::Vector3;
using engine::QueryTriggerInteraction;

namespace {
// The wall a cast met: on the collider's object or above it.
engine::Ref<Wall> WallOf(const engine::RaycastHit& hit) {
  if (!hit.collider) return {};
  return hit.collider->gameObject().GetComponentInParent<Wall>();
}
}  // namespace

Vector3 WebShooter::Origin() const { return origin ? origin->position() : transform().position(); }

// The minimum anchor fixes the coordinate across the wall, and both anchors bound the one along
// it; z passes through. On a floor with anchors (-3, 0) and (3, 0), a hit at (5, 0.2) becomes (3,
// 0). The clamp expects the minimum anchor to hold the smaller coordinate. A wall lacking either
// anchor leaves the point as it was.
static Vector3 ClampToWall(const Wall& wall, Vector3 p) {
  if (!wall.anchorMin || !wall.anchorMax) return p;
  Vector3 lo = wall.anchorMin->position();
  Vector3 hi = wall.anchorMax->position();
  // Below the minimum gives the minimum, else above the maximum the maximum.
  auto clamp = [](float v, float min, float max) { return v < min ? min : (v > max ? max : v); };
  switch (wall.type) {
    case WallType::Floor:
    case WallType::Ceiling: return {clamp(p.x, lo.x, hi.x), lo.y, p.z};
    case WallType::LeftWall:
    case WallType::RightWall: return {lo.x, clamp(p.y, lo.y, hi.y), p.z};
  }
  return p;
}

// A hit on the wall layer with no Wall on or above its object counts as a miss. In that case hit
// is already filled in, so callers must go by the returned value.
bool WebShooter::CastToWall(Vector3 direction, engine::RaycastHit& hit, engine::Ref<Wall>& wall) const {
  return engine::Physics::Raycast(Origin(), direction.normalized(), hit, spherecastDistance, wallLayerMask,
                                  QueryTriggerInteraction::Ignore) &&
         (wall = WallOf(hit));
}

WebShooter::Aim WebShooter::Preview(Vector3 direction) const {
  Aim aim;
  engine::RaycastHit hit;
  engine::Ref<Wall> wall;
  if (!CastToWall(direction, hit, wall)) return aim;
  aim.hitsWall = true;
  aim.wallPoint = ClampToWall(*wall, hit.point);
  engine::RaycastHit caught;
  Vector3 o = Origin();
  // The sweep stops at the clamped point's distance, so hookable things behind the wall point are
  // not reported. Breakable things count as catches here too; only a real shot tells them apart.
  if (engine::Physics::SphereCast(o, spherecastRadius, direction.normalized(), caught, Vector3::Distance(o, aim.wallPoint),
                                  hookLayerMask)) {
    aim.catches = true;
    aim.caughtPoint = caught.point;
  }
  return aim;
}

WebShot WebShooter::ShootWebAndHook(Vector3 direction) {
  WebShot shot;
  Vector3 o = Origin();
  Vector3 d = direction.normalized();
  // Locals receive the cast, so that a miss leaves wallHit and currentWall from the last shot
  // intact.
  engine::RaycastHit hit;
  engine::Ref<Wall> wall;
  shot.fired = CastToWall(direction, hit, wall);
  if (!shot.fired) return shot;  // levels are closed; a gap in one fires nothing
  wallHit = hit;
  currentWall = wall;
  // Needs both members assigned above, and must precede the reads of wallHit.point below, which
  // would otherwise use the raw hit.
  AdjustWallHitPoint();
  shot.wall = currentWall;
  shot.wallPoint = wallHit.point;
  float reach = Vector3::Distance(Origin(), wallHit.point);
  // Only what lies between the hero and the wall point is caught.
  engine::RaycastHit caught;
  if (engine::Physics::SphereCast(o, spherecastRadius, d, caught, reach, hookLayerMask)) {
    shot.caught = caught.transform;
    // Breaking sets rockHit, which makes hooked() false, so the rope is drawn to the wall point
    // instead of to the broken object.
    if (auto breakable = caught.collider->gameObject().GetComponentInParent<IWebBreakable>()) {
      breakable->Break();
      shot.rockHit = true;
    }
  }
  AnimateWeb(direction, shot.hooked() ? caught : wallHit);
  // Published last, when the members are updated and the rope has been started.
  engine::Publish(runtime(), ShotFired{shot});
  return shot;
}

void WebShooter::AdjustWallHitPoint() {
  if (currentWall) wallHit.point = ClampToWall(*currentWall, wallHit.point);
}

void WebShooter::AnimateWeb(Vector3 direction, const engine::RaycastHit& hit) {
  // Shooting left leaves from the right hand, anything else from the left.
  Vector3 forward = Vector3::forward();
  // The sign of a cross product's y component. With forward at (0, 0, 1) it reduces to
  // -direction.x > 0: direction (-1, 1, 0) gives 1 and picks the right hand, while straight up
  // gives 0 and picks the left.
  bool pointsLeft = direction.z * forward.x - direction.x * forward.z > 0;
  engine::Ref<engine::Transform> hand = pointsLeft ? rightHand : leftHand;
  if (!hand) hand = origin;
  if (webAnimator2D) webAnimator2D->Shoot(hand, hit);
  if (webSound) webSound->Play();  // the shot's haptic listens to ShotFired
}

void WebShooter::RetractWeb() {
  if (webAnimator2D) webAnimator2D->RetractWeb();
}

// A miss changes nothing. A hit without a Wall still replaces wallHit but keeps currentWall, and
// the point is stored unclamped.
void WebShooter::SetFloorWall() {
  engine::RaycastHit hit;
  if (engine::Physics::SphereCast(Origin(), spherecastRadius, Vector3::down(), hit, spherecastDistance, wallLayerMask,
                                  QueryTriggerInteraction::Ignore)) {
    wallHit = hit;
    if (auto wall = WallOf(hit)) currentWall = wall;
  }
}

// wallPoint only aims the sweep and is not stored. The wall is taken over even when the sweep
// misses, in which case wallHit still describes the earlier hit.
void WebShooter::SetWall(engine::Ref<Wall> wall, Vector3 wallPoint) {
  engine::RaycastHit hit;
  if (engine::Physics::SphereCast(Origin(), spherecastRadius, wallPoint - transform().position(), hit,
                                  spherecastDistance, wallLayerMask, QueryTriggerInteraction::Ignore)) {
    wallHit = hit;
  }
  currentWall = std::move(wall);
}

// Reports Floor until a wall is known, and again after SetWall is given an empty one.
WallType WebShooter::GetWallHitType() const { return currentWall ? currentWall->type : WallType::Floor; }

void WebShooter::Setup(engine::Ref<engine::Transform> left, engine::Ref<engine::Transform> right) {
  leftHand = std::move(left);
  rightHand = std::move(right);
}

static engine::Registration<WebShooter> webShooterReg("WebShooter", [](auto& f) {
  f.Field("origin", &WebShooter::origin);
  f.Field("webAnimator2D", &WebShooter::webAnimator2D);
  f.Field("spherecastRadius", &WebShooter::spherecastRadius);
  f.Field("spherecastDistance", &WebShooter::spherecastDistance);
  f.Field("webSound", &WebShooter::webSound);
  f.Field("wallLayerMask", &WebShooter::wallLayerMask);
  f.Field("hookLayerMask", &WebShooter::hookLayerMask);
  f.Field("leftHand", &WebShooter::leftHand);
  f.Field("rightHand", &WebShooter::rightHand);
});
