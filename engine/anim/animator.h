#pragma once
// Animator: an animation state machine on a 2D skeleton. It plays the clip of
// its current state on its object tree (bones are child objects found by
// name), switches state on triggers and at the end of clips, picks a clip
// variant by a float parameter, and calls named handlers for clip events.
// Disabling the component freezes the skeleton where it is, so physics (a
// rag doll) can take over; enabling it again continues the state.
//
//   animator.SetEventHandler("OnAttackTrigger", [this] { Strike(); });
//   animator.SetFloat(attackBlendId, 1);
//   animator.SetTrigger("Attack");
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator_controller.h"

namespace engine {

class Animator : public AnimationDriver {
 public:
  // Designer fields.
  ControllerPtr controller;
  float speed = 1;

  static int StringToHash(std::string_view name) { return AnimatorParameterId(name); }

  // Uses another controller: parameters back to their defaults, default state.
  void SetController(ControllerPtr c);

  // Parameters by name or by id; a name the controller lacks is ignored.
  void SetFloat(int id, float value);
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
  float GetFloat(int id) const;
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  // A trigger stays set until a transition uses it or it is reset.
  void SetTrigger(int id);
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void ResetTrigger(int id);
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  bool GetTrigger(int id) const;
  bool GetTrigger(std::string_view name) const { return GetTrigger(StringToHash(name)); }
  bool HasParameter(int id) const;

  // Jumps to a state (normalised time 0..1 within it); false if there is none.
  bool Play(std::string_view state, float normalizedTime = 0);
  const std::string& currentStateName() const;
  bool IsInState(std::string_view state) const { return currentStateName() == state; }
  float normalizedTime() const { return playback_.normalizedTime(); }
  const ClipPtr& currentClip() const { return playback_.clip(); }

  void SetEventHandler(const std::string& name, std::function<void(const AnimationEvent&)> fn) { handlers_.Set(name, std::move(fn)); }
  void SetEventHandler(const std::string& name, std::function<void()> fn) { handlers_.Set(name, std::move(fn)); }
  void RemoveEventHandler(const std::string& name) { handlers_.Remove(name); }

  void Awake() override;
  void StepAnimation(float dt) override;

 private:
  void Enter(int state, float normalizedTime);
  int PickVariant(const AnimatorState& s) const;
  bool TakeTransition(bool clipEnded);

  void IndexTransitions();
  void CountSetTriggers();

  float* Slot(int id, AnimatorParameterType type);
  float Read(int id, AnimatorParameterType type) const;
  std::vector<float> values_;  // per parameter: float value, or 1 for a set trigger
  int setTriggers_ = 0;        // how many triggers in values_ are set
  // Per state, the controller's transitions it may take, in the order they are
  // tried (those from any state first); and apart the ones that need no
  // trigger, all that can fire while no trigger is set.
  struct Run {
    int begin = 0, end = 0;  // into tryOrder_
  };
  std::vector<int> tryOrder_;
  std::vector<Run> tries_, untriggeredTries_;
  const AnimatorController* indexed_ = nullptr;  // the controller these runs were made for
  int state_ = -1;
  int variant_ = -1;
  ClipPlayback playback_;
  AnimationEventHandlers handlers_;
  std::vector<AnimationEvent> fired_;
};

}  // namespace engine
