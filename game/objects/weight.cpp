/*
 * Releases a hanging weight when the player sets off its trap, and passes its blow on to what it
 * touches. Two one-way flags hold the state: isDropped_ lets the release happen once, isLanded_
 * ends the reactions. Between them the physics body does the falling, until Land makes it
 * kinematic again.
 */
#include "game/objects/weight.h"

#include "engine/component_registry.h"
#include "engine/trace.h"
#include "game/data/game_data.h"
#include "game/enemy/enemy.h"
#include "game/enemy/weapons/enemy_barrel.h"
#include "game/environment/wall.h"
#include "game/level/game_manager.h"
#include "game/objects/breakable_wall.h"

using engine::Vector3;

namespace {
void TraceAt(const char* event, const engine::Component& c) {
  if (!engine::Trace::On()) return;
  Vector3 at = c.transform().position();
  engine::Trace::Emit(event, {{"name", c.name()}, {"x", at.x}, {"y", at.y}});
}
}  // namespace

void Weight::OnTrapTriggered(engine::Collider& other) {
  if (isDropped_ || other.gameObject().tag != GameData::PLAYER_TAG) return;
  isDropped_ = true;
  // Gravity takes hold of the body only once it is no longer kinematic.
  if (_rigidbody) _rigidbody->isKinematic = false;
  if (ropeTrigger) ropeTrigger->SetActive(false);
  if (ropeTearSfx) ropeTearSfx->Play();
  if (auto gm = GameManager::Instance) gm->Vibrate(services::HapticType::SoftImpact);
  TraceAt("weight_dropped", *this);
}

void Weight::OnTriggerEnter(engine::Collider& other) {
  if (isLanded_) return;  // resting on the floor it no longer reacts
  engine::GameObject& go = other.gameObject();
  const Vector3 down = Vector3::down();
  if (auto wall = go.GetComponent<Wall>()) {
    // Other wall types match this branch too and are passed by without effect; the later cases are
    // not tried for them.
    if (wall->type == WallType::Floor) Land(other);
  } else if (auto enemy = go.GetComponent<Enemy>()) {
    // Enemy is looked for on the touched object alone, while barrels and breakable walls are also
    // found through a parent, so touching one of their child colliders is enough.
    enemy->TakeHit(down);
  } else if (auto barrel = go.GetComponentInParent<EnemyBarrel>()) {
    barrel->Break();
  } else if (auto breakable = go.GetComponentInParent<BreakableWall>()) {
    // A piece of the wall or the wall itself: the whole wall bursts.
    breakable->Break(transform().position(), down);
  }
}

void Weight::Land(const engine::Collider& floor) {
  isLanded_ = true;
  if (_rigidbody) {
    _rigidbody->isKinematic = true;
    _rigidbody->SetVelocity(Vector3::zero());
  }
  if (_collider) {
    // The fall carried it a step's way into the floor: it rests on the top.
    float sunk = floor.bounds().max().y - _collider->bounds().min().y;
    // With the floor's top at y = 0 and the weight's bottom at -0.3, sunk is 0.3 and the weight
    // rises by that much. A bottom at or above the top leaves it where it is.
    if (sunk > 0) transform().SetPosition(transform().position() + Vector3(0, sunk, 0));
    // Comes after the bounds are read, so the correction is measured on a collider that is still
    // enabled.
    _collider->SetEnabled(false);
  }
  if (ropeAnimator) ropeAnimator->SetTrigger(kLandedTrigger);
  TraceAt("weight_landed", *this);
}

static engine::Registration<Weight> weightReg("Weight", [](auto& f) {
  f.Field("_rigidbody", &Weight::_rigidbody);
  f.Field("_collider", &Weight::_collider);
  f.Field("ropeAnimator", &Weight::ropeAnimator);
  f.Field("ropeTearSfx", &Weight::ropeTearSfx);
  f.Field("ropeTrigger", &Weight::ropeTrigger);
  f.Method("OnTrapTriggered", &Weight::OnTrapTriggered);
});
