#pragma once
// The game's scenes by build index, each built from its content file.
namespace engine {
class Runtime;
}

// Registers every scene of the game with the runtime.
void RegisterGameScenes(engine::Runtime& rt);
