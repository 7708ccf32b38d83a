#pragma once
// Stand-in for the phone's haptics package: soft, medium and heavy impacts.
// This machine has no vibration motor, so each impact is recorded (tests and
// the sim's trace read them) and handed to an optional listener.
#include <functional>
#include <vector>

#include "engine/enum_names.h"
#include "engine/runtime.h"

namespace services {

enum class HapticType { SoftImpact = 0, MediumImpact = 1, HeavyImpact = 2 };

class Haptics : public engine::System {
 public:
  static constexpr size_t kRecorded = 64;

  explicit Haptics(engine::Runtime&) { played_.reserve(kRecorded); }
  void Play(HapticType type);
  // The most recent impacts, oldest first (at most kRecorded, so a long run
  // does not grow it).
  const std::vector<HapticType>& played() const { return played_; }
  std::function<void(HapticType)> onPlay;

  static Haptics& Of(engine::Runtime& rt) { return rt.GetSystem<Haptics>(); }

 private:
  std::vector<HapticType> played_;
};

}  // namespace services

template <>
struct engine::EnumNames<services::HapticType> {
  static constexpr std::array names{"SoftImpact", "MediumImpact", "HeavyImpact"};
};
