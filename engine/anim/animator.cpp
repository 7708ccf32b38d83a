/*
 * Runs a controller's state machine and plays the current state's clip on the object tree. A step
 * tries transitions, picks the blend variant again, advances the clip, hands its events to the
 * handlers and then tries transitions once more. Parameter values share one float list in the
 * controller's order, and a running count of set triggers narrows the transitions a step looks at.
 * Steps do nothing until there is a controller and a state has been entered.
 */
#include "engine/anim/animator.h"

#include <cmath>

#include "engine/component_registry.h"

namespace engine {

static Registration<Animator> animatorReg("Animator", [](auto& f) {
  f.Field("controller", &Animator::controller);
  f.Field("speed", &Animator::speed);
  // The member is inherited, so its address has type bool AnimationDriver::*; the cast makes it a
  // member of Animator like the fields above.
  f.Field("unscaledTime", static_cast<bool Animator::*>(&Animator::unscaledTime));
});

void Animator::Awake() {
  AnimationDriver::Awake();
  std::vector<float> early = values_;  // set before Awake: kept
  SetController(controller);
  // SetController has just reset the values, so the early ones go back if their number fits this
  // controller. It zeroed the trigger count too, hence the recount below.
  if (early.size() == values_.size()) values_ = std::move(early);
  CountSetTriggers();
  fired_.reserve(8);  // a clip's first events do not grow the list mid-game
}

// The order matters: Enter reads values_ to pick a variant, so the defaults must be in place
// first. A null controller leaves the animator without a state.
void Animator::SetController(ControllerPtr c) {
  controller = std::move(c);
  values_.clear();
  setTriggers_ = 0;
  state_ = -1;
  variant_ = -1;
  playback_.Clear();
  IndexTransitions();
  if (!controller) return;
  for (auto& p : controller->parameters) values_.push_back(p.type == AnimatorParameterType::Float ? p.defaultValue : 0);
  Enter(controller->defaultState, 0);
}

// Flattens the transitions into one index list with half-open runs per state. Take transitions 0
// (from state 0, trigger), 1 (any state, trigger) and 2 (from state 1, exit time only): state 0
// gets 1, 0 and state 1 gets 1, 2. The second loop then appends 2, so the untriggered runs are
// 4..4 and 4..5.
void Animator::IndexTransitions() {
  tryOrder_.clear();
  tries_.clear();
  untriggeredTries_.clear();
  indexed_ = controller.get();
  if (!controller) return;
  const auto& all = controller->transitions;
  for (size_t s = 0; s < controller->states.size(); ++s) {
    Run run{static_cast<int>(tryOrder_.size()), 0};
    for (int pass = 0; pass < 2; ++pass) {
      for (size_t t = 0; t < all.size(); ++t) {
        bool fromAny = all[t].from < 0;
        if ((pass == 0) == fromAny && (fromAny || all[t].from == static_cast<int>(s))) tryOrder_.push_back(static_cast<int>(t));
      }
    }
    run.end = static_cast<int>(tryOrder_.size());
    tries_.push_back(run);
  }
  for (size_t s = 0; s < controller->states.size(); ++s) {
    Run run{static_cast<int>(tryOrder_.size()), 0};
    for (int i = tries_[s].begin; i < tries_[s].end; ++i) {
      if (all[tryOrder_[i]].trigger < 0) tryOrder_.push_back(tryOrder_[i]);
    }
    run.end = static_cast<int>(tryOrder_.size());
    untriggeredTries_.push_back(run);
  }
}

void Animator::CountSetTriggers() {
  setTriggers_ = 0;
  if (!controller || values_.size() != controller->parameters.size()) return;
  for (size_t i = 0; i < values_.size(); ++i) {
    if (controller->parameters[i].type == AnimatorParameterType::Trigger && values_[i] != 0) ++setTriggers_;
  }
}

float* Animator::Slot(int id, AnimatorParameterType type) {
  int i = controller ? controller->FindParameter(id) : -1;
  if (i < 0 || controller->parameters[i].type != type) return nullptr;
  // Parameters may be set before Awake has read the controller.
  if (values_.size() != controller->parameters.size()) {
    values_.clear();
    setTriggers_ = 0;
    for (auto& p : controller->parameters) values_.push_back(p.type == AnimatorParameterType::Float ? p.defaultValue : 0);
  }
  return &values_[i];
}

float Animator::Read(int id, AnimatorParameterType type) const {
  int i = controller ? controller->FindParameter(id) : -1;
  if (i < 0 || controller->parameters[i].type != type) return 0;
  // Being const, this cannot fill values_ as Slot does, so it answers with what Slot would have
  // put there.
  if (static_cast<size_t>(i) >= values_.size()) return type == AnimatorParameterType::Float ? controller->parameters[i].defaultValue : 0;
  return values_[i];
}

void Animator::SetFloat(int id, float value) {
  if (float* v = Slot(id, AnimatorParameterType::Float)) *v = value;
}

float Animator::GetFloat(int id) const { return Read(id, AnimatorParameterType::Float); }

void Animator::SetTrigger(int id) {
  if (float* v = Slot(id, AnimatorParameterType::Trigger)) {
    // Only a change from unset to set counts, so setting a trigger twice adds one and the count
    // keeps matching values_.
    if (*v == 0) ++setTriggers_;
    *v = 1;
  }
}

void Animator::ResetTrigger(int id) {
  if (float* v = Slot(id, AnimatorParameterType::Trigger)) {
    if (*v != 0) --setTriggers_;
    *v = 0;
  }
}

bool Animator::GetTrigger(int id) const { return Read(id, AnimatorParameterType::Trigger) != 0; }

bool Animator::HasParameter(int id) const { return controller && controller->FindParameter(id) >= 0; }

bool Animator::Play(std::string_view state, float normalizedTime) {
  int s = controller ? controller->FindState(state) : -1;
  if (s < 0) return false;
  Enter(s, normalizedTime);
  return true;
}

const std::string& Animator::currentStateName() const {
  static const std::string none;
  return controller && state_ >= 0 ? controller->states[state_].name : none;
}

int Animator::PickVariant(const AnimatorState& s) const {
  if (s.variants.empty()) return -1;
  if (s.blendParameter < 0) return 0;
  float v = values_[s.blendParameter];
  int best = 0;
  for (size_t i = 1; i < s.variants.size(); ++i) {
    // Only a strictly nearer threshold wins, so a tie keeps the earlier variant: with thresholds 0
    // and 1, a value of 0.5 picks the first and 0.7 the second.
    if (std::fabs(s.variants[i].threshold - v) < std::fabs(s.variants[best].threshold - v)) best = static_cast<int>(i);
  }
  return best;
}

void Animator::Enter(int state, float normalizedTime) {
  state_ = state;
  const AnimatorState& s = controller->states[state];
  variant_ = PickVariant(s);
  if (variant_ < 0) {
    playback_.Clear();
    return;
  }
  const ClipPtr& clip = s.variants[variant_].clip;
  playback_.Start(clip, clip ? clip->length * std::clamp(normalizedTime, 0.0f, 1.0f) : 0);
}

bool Animator::TakeTransition(bool clipEnded) {
  if (indexed_ != controller.get()) {  // the field was set without SetController
    IndexTransitions();
    CountSetTriggers();
  }
  // With no trigger set only the transitions that need none can fire.
  const Run run = setTriggers_ > 0 ? tries_[state_] : untriggeredTries_[state_];
  if (run.begin == run.end) return false;
  // A state without a clip counts as finished, so exit times up to 1 are reached at once.
  float t = playback_.clip() ? playback_.normalizedTime() : 1.0f;
  for (int i = run.begin; i < run.end; ++i) {
    const AnimatorTransition& tr = controller->transitions[tryOrder_[i]];
    // Checked before the trigger, so a trigger set too early stays set until the exit time is
    // reached. When the clip has just ended, exit times of 1 or more pass whatever normalised time
    // it reads.
    if (tr.exitTime >= 0 && t < tr.exitTime && !(clipEnded && tr.exitTime >= 1)) continue;
    if (tr.trigger >= 0) {
      if (values_[tr.trigger] == 0) continue;
      values_[tr.trigger] = 0;
      --setTriggers_;
    }
    Enter(tr.to, 0);
    return true;
  }
  return false;
}

void Animator::StepAnimation(float dt) {
  if (!controller || state_ < 0) return;
  TakeTransition(false);
  const AnimatorState& s = controller->states[state_];
  // The blend value may have moved to another variant: keep the phase.
  int v = PickVariant(s);
  if (v != variant_ && v >= 0) {
    float phase = playback_.normalizedTime();
    variant_ = v;
    const ClipPtr& clip = s.variants[v].clip;
    // Only the fraction of the phase carries over: from phase 2.25, a new clip of 2 s starts at
    // 0.5 s.
    playback_.Start(clip, clip ? clip->length * (phase - std::floor(phase)) : 0);
  }
  fired_.clear();
  bool ended = playback_.Advance(dt * speed * s.speed, gameObject(), fired_);
  if (!fired_.empty()) {
    // Handed over before the handlers run (one may step this animator again);
    // the list comes back afterwards, so its room is kept for the next events.
    std::vector<AnimationEvent> events;
    events.swap(fired_);
    handlers_.Dispatch(*this, events);
    if (fired_.empty()) {
      events.clear();
      fired_.swap(events);
    }
  }
  // Exit-time transitions once the clip has had its frame (a handler may have
  // destroyed us or swapped the controller).
  if (!isAlive() || !controller || state_ < 0) return;
  // A state entered here has missed this frame's Advance, so it is sampled now and not left until
  // the next step.
  if (TakeTransition(ended)) playback_.Sample(gameObject());
}

}  // namespace engine
