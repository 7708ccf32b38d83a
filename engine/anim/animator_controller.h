#pragma once
// AnimatorController: the data of an animation state machine, shared by every
// Animator that uses it. Content form:
//   { "parameters": [ { "name": "Attack", "type": "trigger" },
//                     { "name": "AttackBlend", "type": "float", "value": 0 } ],
//     "defaultState": "Idle",
//     "states": [ { "name": "Idle", "clip": "Animations/Enemy Idle" },
//                 { "name": "Attack", "speed": 1, "blend": "AttackBlend",
//                   "variants": [ { "threshold": 0, "clip": ... }, { "threshold": 1, "clip": ... } ] } ],
//     "transitions": [ { "anyState": true, "to": "Attack", "trigger": "Attack" },
//                      { "from": "Attack", "to": "Idle", "exitTime": 1 } ] }
// A transition fires on its trigger, or once the state's normalised time
// reaches exitTime, or (with both) on the trigger after exitTime. A state's
// blend parameter picks the variant whose threshold is nearest its value.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"

namespace engine {

// The id of a parameter name (32-bit FNV-1a): stable across runs and builds,
// so callers may compute ids once and keep them.
int AnimatorParameterId(std::string_view name);

enum class AnimatorParameterType { Float, Trigger };
template <>
struct EnumNames<AnimatorParameterType> {
  static constexpr std::array names{"float", "trigger"};
};

struct AnimatorParameter {
  std::string name;
  int id = 0;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultValue = 0;
};

struct AnimatorClipVariant {
  float threshold = 0;
  ClipPtr clip;
};

struct AnimatorState {
  std::string name;
  float speed = 1;
  int blendParameter = -1;  // index into parameters, -1: no blend
  std::vector<AnimatorClipVariant> variants;  // one entry for a plain clip (or none)
};

struct AnimatorTransition {
  int from = -1;  // state index; -1: any state
  int to = 0;
  int trigger = -1;  // parameter index; -1: no trigger
  float exitTime = -1;  // normalised; < 0: none
};

struct AnimatorController {
  std::string resourcePath;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  int defaultState = 0;

  int FindState(std::string_view name) const;
  int FindParameter(int id) const;
  // Throws FieldError naming the fault.
  static std::shared_ptr<AnimatorController> FromJson(const Json& j);
  Json ToJson() const;
  // A controller file by resource path; throws ContentError naming the file.
  static std::shared_ptr<const AnimatorController> Load(std::string_view resourcePath);
};
using ControllerPtr = std::shared_ptr<const AnimatorController>;

template <>
struct FieldCodec<ControllerPtr> {
  static const char* Name() { return "animator controller"; }
  static void Read(ControllerPtr& v, const Json& j, LoadContext& ctx);
  static Json Write(const ControllerPtr& v, SaveContext&);
};

}  // namespace engine
