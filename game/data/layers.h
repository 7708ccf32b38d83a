#pragma once
// The physics layers the game's content uses. Layer 2 is the engine's layer
// that ray casts skip: dead enemies, broken walls and debris move there.
namespace Layers {
constexpr int Default = 0;
constexpr int IgnoreRaycast = 2;
constexpr int Wall = 8;      // floors, ceilings, side walls, platforms
constexpr int Enemy = 9;
constexpr int Player = 10;
constexpr int Hookable = 11;  // crates, rocks and the like that a web can catch

constexpr int Mask(int layer) { return 1 << layer; }
}  // namespace Layers
