#pragma once
// Reacts to the system's low-memory warning by handing memory no longer in
// use back to the system.
#include "engine/component.h"

namespace TarnwickMediation {

class LowMemoryScript : public engine::Component {
 public:
  void Start() override;
  void OnDestroy() override;
  int warnings() const { return warnings_; }

 private:
  void OnLowMemory();
  int subscription_ = 0;
  int warnings_ = 0;
};

}  // namespace TarnwickMediation
