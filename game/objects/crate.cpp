/*
 * Turns a pushed crate into a projectile that bursts on what it hits. Push picks the nearest
 * living enemy in range, or keeps the given direction, and makes the crate a trigger; Update then
 * moves it by hand, and both contact callbacks lead to OnContact, which decides whether it breaks.
 * The flags isPushed_ and isBroken_ order these stages: contacts count only between the push and
 * the break, and neither flag is ever cleared here.
 */
#include "game/objects/crate.h"

#include <algorithm>
#include <limits>

#include "engine/component_registry.h"
#include "engine/physics/physics.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/trace.h"
#include "game/enemy/enemy.h"
#include "game/enemy/weapons/enemy_barrel.h"
#include "game/environment/wall.h"
#include "game/gc/object_cleaner.h"
#include "game/level/game_manager.h"

using engine::Vector3;

namespace {
constexpr float kFlightSpeed = 25;
constexpr float kPartsBurstForce = 10;
constexpr float kPartsBurstRadius = 2.5f;
}  // namespace

// The pieces are out of the physics world until the crate bursts: kinematic,
// and without colliders, which would shove the crate's own body along.
void Crate::Awake() {
  for (auto& p : parts) {
    if (!p) continue;
    p->isKinematic = true;
    if (auto c = p->gameObject().GetComponent<engine::Collider>()) c->SetEnabled(false);
  }
}

Enemy* Crate::EnemyToHit() const { return enemyToHit_ ? enemyToHit_.get() : nullptr; }

// Asked again at each wall contact, so a crate whose target dies during the flight breaks on the
// next wall it meets.
bool Crate::AimsAtLivingEnemy() const {
  Enemy* target = EnemyToHit();
  return target && !target->IsDead();
}

void Crate::TraceState(const char* state) {
  if (!engine::Trace::On()) return;
  Vector3 at = transform().position();
  engine::Trace::Emit("crate_state", {{"name", name()}, {"state", state}, {"x", at.x}, {"y", at.y}});
}

// Push turns gravity off itself and does not depend on this call.
void Crate::Hooked() {
  if (_rigidbody) _rigidbody->useGravity = false;
  if (tutorialItem) tutorialItem->SetActive(false);
  TraceState("hooked");
}

void Crate::Push(Vector3 direction) {
  if (isBroken_ || isPushed_) return;
  pushDirection_ = direction;
  isPushed_ = true;
  if (Enemy* target = FindEnemyToHit()) {
    enemyToHit_ = target->ref<Enemy>();
    // Replaces the caller's direction with the full vector to the hit point, so its length is the
    // distance at the moment of the push. It is not updated if the enemy moves afterwards.
    pushDirection_ = target->GetHitPoint().position() - transform().position();
  }
  // In flight the crate is moved by hand and only reports what it meets, so it
  // passes the walls between it and its target.
  if (_rigidbody) {
    _rigidbody->useGravity = false;
    _rigidbody->SetVelocity(Vector3::zero());
  }
  // Noted before the collider becomes a trigger, so that contact with the wall it stands on does
  // not break the crate at launch.
  NoteRestingWalls();
  if (_collider) _collider->isTrigger = true;
  TraceState("pushed");
}

void Crate::NoteRestingWalls() {
  restingOn_.clear();
  if (!_collider) return;
  constexpr float kTouching = 0.05f;
  engine::Bounds b = _collider->bounds();
  // The sphere reaches just past the larger half-size: half-sizes of 0.5 and 0.3 give a radius of
  // 0.55. The eight entries are shared by colliders of every kind, not walls alone.
  std::array<engine::Collider*, 8> near{};
  int n = engine::Physics::OverlapSphereNonAlloc(b.center, std::max(b.extents.x, b.extents.y) + kTouching, near,
                                                 engine::kAllLayers, engine::QueryTriggerInteraction::Ignore);
  for (int i = 0; i < n; ++i) {
    if (near[i]->gameObject().GetComponent<Wall>()) restingOn_.push_back(near[i]);
  }
}

// Distance is measured to the enemy's own position, not to its collider or hit point. Null means
// no living enemy in range, and the crate then flies along the direction it was given.
Enemy* Crate::FindEnemyToHit() {
  Vector3 at = transform().position();
  int n = engine::Physics::OverlapSphereNonAlloc(at, enemyCheckRadius, enemyCollidersHit_, enemyLayerMask,
                                                 engine::QueryTriggerInteraction::Ignore);
  Enemy* nearest = nullptr;
  float best = std::numeric_limits<float>::infinity();
  for (int i = 0; i < n; ++i) {
    Enemy* enemy = enemyCollidersHit_[i]->gameObject().GetComponent<Enemy>().get();
    if (!enemy || enemy->IsDead()) continue;
    float d = Vector3::Distance(enemy->transform().position(), at);
    if (d < best) {  // on a tie the earlier one wins
      best = d;
      nearest = enemy;
    }
  }
  return nearest;
}

void Crate::Update() {
  if (!isPushed_ || isBroken_) return;
  Vector3 at = transform().position();
  // At 0.02 s a frame the step is 0.5, or the length of the direction if that is shorter. The goal
  // is set anew from the current position, so the crate does not stop at the hit point but flies
  // on until a contact breaks it.
  float step = std::min(kFlightSpeed * engine::Time::deltaTime(), pushDirection_.magnitude());
  transform().SetPosition(Vector3::MoveTowards(at, at + pushDirection_, step));
}

void Crate::OnTriggerEnter(engine::Collider& other) { OnContact(other.gameObject(), &other, true); }

void Crate::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.gameObject) OnContact(*collision.gameObject, collision.collider, false);
}

void Crate::OnContact(engine::GameObject& other, const engine::Collider* collider, bool isTrigger) {
  if (!isPushed_ || isBroken_) return;
  // The barrel is looked up through the parents and tested first, so touching one counts as
  // hitting the barrel and not an enemy. Only a trigger contact counts; otherwise the tests below
  // decide.
  if (auto barrel = other.GetComponentInParent<EnemyBarrel>(); barrel && isTrigger) {
    Break();
    barrel->Break();
  } else if (auto enemy = other.GetComponent<Enemy>()) {
    // Breaking first sets isBroken_, so further contacts are ignored and one push hits one enemy.
    Break();
    enemy->TakeHit(pushDirection_);
  } else if (other.GetComponent<Wall>()) {
    bool restedOn = std::find(restingOn_.begin(), restingOn_.end(), collider) != restingOn_.end();
    // A wall stops the crate only if it was not touching it at launch and no living target lies
    // ahead.
    if (!restedOn && !AimsAtLivingEnemy()) Break();
  }
}

void Crate::Break() {
  if (isBroken_) return;
  isBroken_ = true;
  // The crate's own collider goes off before those of the pieces come on, so they do not collide
  // with it.
  if (_collider) _collider->SetEnabled(false);
  if (_rigidbody) _rigidbody->isKinematic = true;
  if (tutorialItem) tutorialItem->SetActive(false);
  Vector3 at = transform().position();
  auto gm = GameManager::Instance;
  // The random draw stands first, so it is taken even without a game manager. A chance of 0.3
  // drops cash on a draw of 0.3 or less.
  if (engine::Random::value() <= lootDropChance && gm) gm->DropCashAtPosition(at);
  for (auto& p : parts) {
    if (!p) continue;
    // Undoes what Awake set up; a piece still kinematic would not respond to the explosion force.
    p->isKinematic = false;
    if (auto c = p->gameObject().GetComponent<engine::Collider>()) c->SetEnabled(true);
    p->AddExplosionForce(kPartsBurstForce, at, kPartsBurstRadius, 0);
  }
  if (pfx) pfx->SetActive(true);
  if (breakSound) breakSound->Play();
  if (gm) gm->Vibrate(services::HapticType::HeavyImpact);
  TraceState("broken");
  if (auto cleaner = ObjectCleaner::Instance) cleaner->Dissolve(gameObject());
}

static engine::Registration<Crate> crateReg("Crate", [](auto& f) {
  f.Field("_collider", &Crate::_collider);
  f.Field("_rigidbody", &Crate::_rigidbody);
  f.Field("parts", &Crate::parts);
  f.Field("breakSound", &Crate::breakSound);
  f.Field("pfx", &Crate::pfx);
  f.Field("lootDropChance", &Crate::lootDropChance);
  f.Field("enemyCheckRadius", &Crate::enemyCheckRadius);
  f.Field("enemyLayerMask", &Crate::enemyLayerMask);
  f.Field("tutorialItem", &Crate::tutorialItem);
  f.Method("Break", &Crate::Break);
});
