#pragma once
// The game's haptics: one impact through the phone's haptics package, silent
// while vibration is switched off. A shot, a hit on the hero and an enemy's
// death buzz by listening to the level's events; crates, weapons, screens and
// the settings panel call Vibrate.
#include "services/haptics.h"

namespace engine {
class Runtime;
}

namespace HapticFeedback {
void Vibrate(engine::Runtime& rt, services::HapticType type);
// Subscribes the level's haptics for the life of the runtime.
void Listen(engine::Runtime& rt);
}  // namespace HapticFeedback
