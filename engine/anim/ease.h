/*
 * Declares the easing curves, their text names and the one function that evaluates them.
 */
#pragma once
// Easing functions: progress 0..1 in, eased progress out (OutBack overshoots).
#include <array>

#include "engine/enum_names.h"
#include "engine/math.h"

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InSine, OutSine, InOutSine, InBack, OutBack };

template <>
struct EnumNames<Ease> {
  // In the order of the enumerators; a new curve needs its name at the same place here.
  static constexpr std::array names{"Linear",    "InQuad",  "OutQuad", "InOutQuad", "InCubic", "OutCubic",
                                    "InOutCubic", "InSine", "OutSine", "InOutSine", "InBack",  "OutBack"};
};

float Evaluate(Ease ease, float t);

}  // namespace engine
