#pragma once
// The game's scenes by build index, each built from its content file.
namespace engine {
class Runtime;
}

// Registers every scene of the game with the runtime, and the listeners of
// the level's events that live as long as it does (haptics, the trace).
void RegisterGameScenes(engine::Runtime& rt);
