#pragma once
// Bends the aiming arm and turns the head toward the aim while the finger is
// down. The solvers are the active model's ArmIK and LookAtIK; this component
// places their targets and switches them on and off.
#include "engine/anim/ik.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/transform.h"
#include "game/data/game_enums.h"

class PlayerIK : public engine::Component {
 public:
  float distance = 1;          // distance of the aim target from this object
  float zAimOffset = 0.5f;     // depth offset of the aim target
  float lookAtMultiplier = 2;  // the look target is this many times farther
  engine::Ref<engine::Transform> aimEffector;     // what the aiming hand reaches for
  engine::Ref<engine::Transform> lookAtEffector;  // what the head looks at
  float zMultiplier = 1;       // the depth sign given at the start of aiming
  engine::Ref<engine::ArmIK> bodyIK;      // the active model's, set by the hero
  engine::Ref<engine::LookAtIK> lookAtIK;  // the active model's, set by the hero
  float handPositionWeight = 1;
  float handRotationWeight = 0.5f;

  void Setup(engine::Ref<engine::ArmIK> body, engine::Ref<engine::LookAtIK> lookAt);
  // Switches both solvers on; aimHand gets the hand weights, the other hand none.
  void Enable(Hand aimHand, float zMultiplier);
  // Places the targets along direction (local to this object) and solves once.
  void UpdadeEffectors(engine::Vector3 direction);
  void Disable();

  // The body solver's hand effectors; throws when there is no body solver.
  engine::IKLimb& LeftHand();
  engine::IKLimb& RightHand();
};
