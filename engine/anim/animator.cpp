#include "engine/anim/animator.h"

#include <cmath>

#include "engine/component_registry.h"

namespace engine {

static Registration<Animator> animatorReg("Animator", [](auto& f) {
  f.Field("controller", &Animator::controller);
  f.Field("speed", &Animator::speed);
  f.Field("unscaledTime", static_cast<bool Animator::*>(&Animator::unscaledTime));
});

void Animator::Awake() {
  AnimationDriver::Awake();
  std::vector<float> early = values_;  // set before Awake: kept
  SetController(controller);
  if (early.size() == values_.size()) values_ = std::move(early);
  fired_.reserve(8);  // a clip's first events do not grow the list mid-game
}

void Animator::SetController(ControllerPtr c) {
  controller = std::move(c);
  values_.clear();
  state_ = -1;
  variant_ = -1;
  playback_.Clear();
  if (!controller) return;
  for (auto& p : controller->parameters) values_.push_back(p.type == AnimatorParameterType::Float ? p.defaultValue : 0);
  Enter(controller->defaultState, 0);
}

float* Animator::Slot(int id, AnimatorParameterType type) {
  int i = controller ? controller->FindParameter(id) : -1;
  if (i < 0 || controller->parameters[i].type != type) return nullptr;
  // Parameters may be set before Awake has read the controller.
  if (values_.size() != controller->parameters.size()) {
    values_.clear();
    for (auto& p : controller->parameters) values_.push_back(p.type == AnimatorParameterType::Float ? p.defaultValue : 0);
  }
  return &values_[i];
}

float Animator::Read(int id, AnimatorParameterType type) const {
  int i = controller ? controller->FindParameter(id) : -1;
  if (i < 0 || controller->parameters[i].type != type) return 0;
  if (static_cast<size_t>(i) >= values_.size()) return type == AnimatorParameterType::Float ? controller->parameters[i].defaultValue : 0;
  return values_[i];
}

void Animator::SetFloat(int id, float value) {
  if (float* v = Slot(id, AnimatorParameterType::Float)) *v = value;
}

float Animator::GetFloat(int id) const { return Read(id, AnimatorParameterType::Float); }

void Animator::SetTrigger(int id) {
  if (float* v = Slot(id, AnimatorParameterType::Trigger)) *v = 1;
}

void Animator::ResetTrigger(int id) {
  if (float* v = Slot(id, AnimatorParameterType::Trigger)) *v = 0;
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
  float t = playback_.clip() ? playback_.normalizedTime() : 1.0f;
  for (int pass = 0; pass < 2; ++pass) {  // transitions from any state first
    for (const AnimatorTransition& tr : controller->transitions) {
      if ((pass == 0) != (tr.from < 0) || (tr.from >= 0 && tr.from != state_)) continue;
      if (tr.exitTime >= 0 && t < tr.exitTime && !(clipEnded && tr.exitTime >= 1)) continue;
      if (tr.trigger >= 0) {
        if (values_[tr.trigger] == 0) continue;
        values_[tr.trigger] = 0;
      }
      Enter(tr.to, 0);
      return true;
    }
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
  if (TakeTransition(ended)) playback_.Sample(gameObject());
}

}  // namespace engine
