#pragma once
// Shows or hides an object a designer may have left unset.
#include "engine/game_object.h"

inline void Show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
