#pragma once
// Removes the pieces destruction leaves behind: out of ray casts at once, a
// few seconds on the ground, a short fade count, then gone.
#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/per_runtime.h"
#include "engine/ref.h"

class ObjectCleaner : public engine::Component {
 public:
  static inline engine::RuntimeInstance<ObjectCleaner> Instance;
  static inline const std::string ShaderProperty = "_Progress";

  float disolveTime = 1;
  float disolveDelay = 3;

  void Awake() override;
  // One independent task per object; all waits count game time.
  void Dissolve(engine::GameObject& obj);
};
