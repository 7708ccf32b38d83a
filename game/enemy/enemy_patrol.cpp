/*
 * Runs a small state machine, one step per frame: Turning, Walking, Resting, then Turning again.
 * Turn swaps the target, Walk moves to it, and Rest counts down the time that Walk refilled on
 * arrival. Change carries each of these moves and calls OnStateChanged, if set, after State holds
 * the new value. Update does nothing until both enemy and target are set, and Start sets the
 * target.
 */
#include "game/enemy/enemy_patrol.h"

#include <cmath>

#include "engine/component_registry.h"
#include "engine/time.h"
#include "game/utilities/rotation_blend.h"

using engine::Vector3;

const char* EnemyPatrolStateName(EnemyPatrolState s) {
  switch (s) {
    case EnemyPatrolState::Nothing: return "Nothing";
    case EnemyPatrolState::Turning: return "Turning";
    case EnemyPatrolState::Walking: return "Walking";
    case EnemyPatrolState::Resting: return "Resting";
  }
  return "?";
}

void EnemyPatrol::Start() {
  // Turn swaps before walking, so starting with p1 makes p2 the first destination.
  target = p1;
  stay = idleTime;
}

void EnemyPatrol::Update() {
  if (!enemy || !target) return;
  float dt = engine::Time::deltaTime();  // game time: slow motion slows the patrol
  switch (State) {
    case EnemyPatrolState::Nothing: break;
    case EnemyPatrolState::Turning: Turn(dt); break;
    case EnemyPatrolState::Walking: Walk(dt); break;
    case EnemyPatrolState::Resting: Rest(dt); break;
  }
}

void EnemyPatrol::Change(EnemyPatrolState s) {
  State = s;
  if (OnStateChanged) OnStateChanged(s);
}

void EnemyPatrol::Turn(float dt) {
  // Face away from the point worked with: toward the one about to be walked to.
  Vector3 d = enemy->position() - target->position();
  d.y = 0;
  Vector3 forward = enemy->forward();
  float a = 0;
  // On the point itself there is no direction to face, so the angle stays 0 and the turn counts as
  // done; this also avoids a division by zero.
  if (d.sqrMagnitude() * forward.sqrMagnitude() >= 1e-15f) {
    float c = Vector3::Dot(d, forward) / std::sqrt(d.sqrMagnitude() * forward.sqrMagnitude());
    // Rounding can carry the cosine just past 1, where acos would return NaN.
    a = std::acos(std::clamp(c, -1.0f, 1.0f)) * engine::kRad2Deg;
  }
  if (a > 1) {
    enemy->SetRotation(BlendRotation(enemy->rotation(), engine::Quaternion::LookRotation(d), turnSpeed * dt));
    return;
  }
  target = target == p1 ? p2 : p1;
  Change(EnemyPatrolState::Walking);
}

void EnemyPatrol::Walk(float dt) {
  if (Vector3::Distance(enemy->position(), target->position()) < 0.1f) {
    stay = idleTime;
    Change(EnemyPatrolState::Resting);
    return;
  }
  enemy->SetPosition(Vector3::MoveTowards(enemy->position(), target->position(), walkSpeed * dt));
}

void EnemyPatrol::Rest(float dt) {
  if (stay <= 0) {
    Change(EnemyPatrolState::Turning);
    return;
  }
  stay -= dt;
}

static engine::Registration<EnemyPatrol> enemyPatrolReg("EnemyPatrol", [](auto& f) {
  f.Field("enemy", &EnemyPatrol::enemy);
  f.Field("p1", &EnemyPatrol::p1);
  f.Field("p2", &EnemyPatrol::p2);
  f.Field("walkSpeed", &EnemyPatrol::walkSpeed);
  f.Field("turnSpeed", &EnemyPatrol::turnSpeed);
  f.Field("idleTime", &EnemyPatrol::idleTime);
  f.Method("StartPatrolling", &EnemyPatrol::StartPatrolling);
  f.Method("StopPatrolling", &EnemyPatrol::StopPatrolling);
});
