#pragma once
// Walks an enemy back and forth between two points: it turns away from the
// point it is working with, swaps to the other and walks there, rests, and
// turns again. The enemy starts it (Turning) and stops it (Nothing); only the
// patrol's own changes are announced through OnStateChanged.
#include <array>
#include <functional>

#include "engine/component.h"
#include "engine/field_codec.h"
#include "engine/ref.h"
#include "engine/transform.h"

enum class EnemyPatrolState { Nothing = -1, Turning = 0, Walking = 1, Resting = 2 };

class EnemyPatrol : public engine::Component {
 public:
  engine::Ref<engine::Transform> enemy;
  engine::Ref<engine::Transform> p1;
  engine::Ref<engine::Transform> p2;
  float walkSpeed = 1;
  float turnSpeed = 5;
  float idleTime = 1;
  float stay = 0;
  engine::Ref<engine::Transform> target;
  EnemyPatrolState State = EnemyPatrolState::Nothing;
  std::function<void(EnemyPatrolState)> OnStateChanged;

  void StartPatrolling() { State = EnemyPatrolState::Turning; }
  void StopPatrolling() { State = EnemyPatrolState::Nothing; }

  void Start() override;
  void Update() override;

 private:
  void Turn(float dt);
  void Walk(float dt);
  void Rest(float dt);
  void Change(EnemyPatrolState s);
};

const char* EnemyPatrolStateName(EnemyPatrolState s);
