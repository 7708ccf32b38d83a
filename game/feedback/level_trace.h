#pragma once
// Writes the level's events into the headless trace (engine/trace.h) as they
// happen: "web_shot", "player_hit", "level_complete" and "level_failed".
namespace engine {
class Runtime;
}

// Subscribes the trace's recorder for the life of the runtime.
void TraceLevelEvents(engine::Runtime& rt);
