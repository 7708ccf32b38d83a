#pragma once
// The hero's look in motion: picks the model's animation trigger for every
// state change from the state, the wall and the direction of motion, turns
// the hero's body during a swing, and says which hand aims next.
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "game/data/game_enums.h"

class PlayerAnimator : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;  // the active model's state machine
  float rotationSpeed = 15;                // rate of the turn toward targetRotation
  engine::Quaternion targetRotation;       // wanted local rotation of this object
  Hand aimWithHand = Hand::right;          // the hand that aims next
  int zMultiplier = 1;                     // sign of the aim's depth offset

  // The hero changed model.
  void Setup(engine::Ref<engine::Animator> modelAnimator);
  // Revive and death: the state machine runs or stops (so the rag doll takes over).
  void Enable();
  void Disable();
  // Fires "<state>_<action>_<side>". Throws std::logic_error("Unhandled Case")
  // for Dead and for a wall type it has no idle action for.
  void SetAnimation(PlayerState playerState, WallType wallType, engine::Vector3 direction);
  void PlayHitAnimation();

  void Update() override;

  // The trigger SetAnimation fired last (empty before the first).
  const std::string& lastTrigger() const { return lastTrigger_; }

  // Every trigger SetAnimation and PlayHitAnimation can fire: 22 from the
  // states' actions and sides, and HitFall. Each model's state machine
  // defines them all.
  static const std::vector<std::string>& AllTriggers();

  // The pieces of the choice, for callers that only want to know.
  static std::string IdleAction(WallType wallType);
  static std::string SwingAction(engine::Vector3 direction);
  static std::string AttackAction(engine::Vector3 direction);  // draws from engine::Random
  static float SwingRotation(const std::string& swingAction, engine::Vector3 direction);  // degrees about z

 private:
  void SetAimHand(const std::string& stateName, const std::string& action, const std::string& side);
  std::string lastTrigger_;
};
