#pragma once
// The game's scenes by build index, each built from its content file.
namespace engine {
class Runtime;
}

// Registers every scene of the game with the runtime, and the listeners of
// the level's events that live as long as it does (haptics, the trace).
// The splash scene (0) builds the service objects and the splash screen,
// which starts the services and opens the gameplay scene (1) once they are up.
void RegisterGameScenes(engine::Runtime& rt);

// Builds the service objects of the first scene (the ads facade, the device
// services, the remote settings, the links), kept for the whole run, and
// starts the services through the facade at once, without the splash screen
// (for going straight to the game).
void StartServices(engine::Runtime& rt);
