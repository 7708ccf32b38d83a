#pragma once
// The attribution service's settings on the device services' object: the
// game's app token and the environment it reports to. Start-up sets the
// environment (sandbox exactly in testing mode) before it starts the service.
#include <string>

#include "engine/component.h"
#include "engine/enum_names.h"

namespace TarnwickMediation {

enum class AdjustEnvironment { Sandbox = 0, Production = 1 };

class AdjustSettings : public engine::Component {
 public:
  std::string appToken;
  AdjustEnvironment environment = AdjustEnvironment::Production;
};

}  // namespace TarnwickMediation

template <>
struct engine::EnumNames<TarnwickMediation::AdjustEnvironment> {
  static constexpr std::array names{"Sandbox", "Production"};
};
