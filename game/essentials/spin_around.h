#pragma once
// Turns its object endlessly about one of its own axes, after all frame
// updates, at `speed` degrees per second of game time (negative: the other
// way). An axis value outside x, y, z leaves it still.
#include <array>
#include <cstdint>

#include "engine/component.h"
#include "engine/enum_names.h"

namespace Essentials {

enum class Axis : int32_t { x = 0, y = 1, z = 2 };

class SpinAround : public engine::Component {
 public:
  Axis axis = Axis::x;
  float speed = 360;

  void LateUpdate() override;
};

}  // namespace Essentials

template <>
struct engine::EnumNames<Essentials::Axis> {
  static constexpr std::array names{"x", "y", "z"};
};
