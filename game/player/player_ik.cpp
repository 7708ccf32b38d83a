/*
 * Steers the active model's arm and head solvers with targets that belong to the hero. Setup
 * stores the solvers, Enable binds the targets and weights the hands when aiming starts, and
 * UpdadeEffectors then moves the targets, using the depth sign Enable kept. A missing solver or
 * target is skipped, except in the two hand getters, which throw.
 */
#include "game/player/player_ik.h"

#include <stdexcept>

#include "engine/component_registry.h"

using engine::Vector3;

static engine::Registration<PlayerIK> playerIKReg("PlayerIK", [](auto& f) {
  f.Field("distance", &PlayerIK::distance);
  f.Field("zAimOffset", &PlayerIK::zAimOffset);
  f.Field("lookAtMultiplier", &PlayerIK::lookAtMultiplier);
  f.Field("aimEffector", &PlayerIK::aimEffector);
  f.Field("lookAtEffector", &PlayerIK::lookAtEffector);
  f.Field("zMultiplier", &PlayerIK::zMultiplier);
  f.Field("bodyIK", &PlayerIK::bodyIK);
  f.Field("lookAtIK", &PlayerIK::lookAtIK);
  f.Field("handPositionWeight", &PlayerIK::handPositionWeight);
  f.Field("handRotationWeight", &PlayerIK::handRotationWeight);
});

// Only swaps the references: the new solvers get their targets and weights at the next Enable, and
// the old ones stay switched on or off as they were.
void PlayerIK::Setup(engine::Ref<engine::ArmIK> body, engine::Ref<engine::LookAtIK> lookAt) {
  bodyIK = std::move(body);
  lookAtIK = std::move(lookAt);
}

engine::IKLimb& PlayerIK::LeftHand() {
  if (!bodyIK) throw std::logic_error("PlayerIK has no body solver");
  return bodyIK->leftHand();
}

engine::IKLimb& PlayerIK::RightHand() {
  if (!bodyIK) throw std::logic_error("PlayerIK has no body solver");
  return bodyIK->rightHand();
}

void PlayerIK::Enable(Hand aimHand, float zMultiplier_) {
  zMultiplier = zMultiplier_;
  // The models are templates of their own: their solvers learn the hero's targets here.
  if (lookAtIK) {
    lookAtIK->target = lookAtEffector;
    lookAtIK->SetEnabled(true);
  }
  // Without a body solver the head still follows the aim, and the throwing getters below are not
  // reached.
  if (!bodyIK) return;
  // Both arms share one target; the weights below decide which one reaches for it.
  bodyIK->leftArm.target = aimEffector;
  bodyIK->rightArm.target = aimEffector;
  bodyIK->SetEnabled(true);
  engine::IKLimb* aiming = nullptr;
  engine::IKLimb* other = nullptr;
  if (aimHand == Hand::right) {
    aiming = &RightHand();
    other = &LeftHand();
  } else if (aimHand == Hand::left) {
    aiming = &LeftHand();
    other = &RightHand();
  }
  if (!aiming) return;
  aiming->positionWeight = handPositionWeight;
  aiming->rotationWeight = handRotationWeight;
  // Cleared explicitly, since an earlier aim may have left weight on this hand.
  other->positionWeight = 0;
  other->rotationWeight = 0;
}

void PlayerIK::UpdadeEffectors(Vector3 direction) {
  Vector3 v = transform().TransformDirection(direction);
  if (aimEffector) {
    // The depth offset is added after the direction is transformed, so this object's rotation does
    // not turn it. With no rotation, distance 1, offset 0.5 and sign -1, direction (1, 0, 0) puts
    // the target at (1, 0, -0.5). Solving must follow the move, or the arm would bend toward the
    // previous position.
    aimEffector->SetLocalPosition(v * distance + Vector3::forward() * zAimOffset * zMultiplier);
    if (bodyIK) bodyIK->Solve();
  }
  if (lookAtEffector) {
    lookAtEffector->SetLocalPosition(v * distance * lookAtMultiplier);
    if (lookAtIK) lookAtIK->Solve();
  }
}

void PlayerIK::Disable() {
  if (bodyIK) bodyIK->SetEnabled(false);
  if (lookAtIK) lookAtIK->SetEnabled(false);
}
