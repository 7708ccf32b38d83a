/*
 * Holds a barrel's loose pieces asleep and releases them when it breaks. Awake puts them to sleep,
 * the two contact handlers call Break when the other object carries a Player, and other code may
 * call Break directly. The isBroken_ flag makes repeated calls do nothing.
 */
#include "game/enemy/weapons/enemy_barrel.h"

#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/trace.h"
#include "game/enemy/rag_doll.h"
#include "game/gc/object_cleaner.h"
#include "game/level/game_manager.h"
#include "game/player/player.h"

#include <nlohmann/json.hpp>

// The staves are out of the physics world until the barrel breaks.
void EnemyBarrel::Awake() { RagDoll::Sleep(parts); }

void EnemyBarrel::OnTriggerEnter(engine::Collider& other) {
  if (!isBroken_ && other.gameObject().GetComponent<Player>()) Break();
}

// The barrel's body is solid so it stands on the floor; the hero ramming it counts too.
void EnemyBarrel::OnCollisionEnter(const engine::Collision& collision) {
  if (!isBroken_ && collision.gameObject && collision.gameObject->GetComponent<Player>()) Break();
}

void EnemyBarrel::Break() {
  if (isBroken_) return;
  isBroken_ = true;
  // The whole barrel stops colliding and moving under physics before its pieces wake in the same
  // place.
  if (_collider) _collider->SetEnabled(false);
  if (_rigidbody) _rigidbody->isKinematic = true;
  if (breakSound) breakSound->Play();
  if (auto gm = GameManager::Instance) gm->Vibrate(services::HapticType::SoftImpact);
  engine::Vector3 at = transform().position();
  // Wake makes the pieces dynamic and clears their velocity, so it must come before the explosion
  // force; its own push here is zero.
  RagDoll::Wake(parts, engine::Vector3::zero(), 0, engine::ForceMode::Impulse);
  for (auto& p : parts) {
    if (p) p->AddExplosionForce(250, at, 5, 10);
  }
  if (engine::Trace::On()) engine::Trace::Emit("barrel_broken", {{"name", name()}, {"x", at.x}, {"y", at.y}});
  if (auto cleaner = ObjectCleaner::Instance) cleaner->Dissolve(gameObject());
}

static engine::Registration<EnemyBarrel> enemyBarrelReg("EnemyBarrel", [](auto& f) {
  f.Field("_collider", &EnemyBarrel::_collider);
  f.Field("_rigidbody", &EnemyBarrel::_rigidbody);
  f.Field("parts", &EnemyBarrel::parts);
  f.Field("breakSound", &EnemyBarrel::breakSound);
  f.Method("Break", &EnemyBarrel::Break);
});
