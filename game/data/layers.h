#pragma once
// The physics layers the game's content uses. Layer 2 is the engine's layer
// that ray casts skip: dead enemies, broken walls and debris move there.
#include <string_view>

namespace Layers {
constexpr int Default = 0;
constexpr int IgnoreRaycast = 2;
constexpr int Wall = 8;      // floors, ceilings, side walls, platforms
constexpr int Enemy = 9;
constexpr int Player = 10;
constexpr int Hookable = 11;  // crates, rocks and the like that a web can catch
constexpr int EnemyZone = 12; // an enemy's alert and attack zones: they meet only the hero
constexpr int Weapon = 13;    // swords, axes and bombs: the web passes through them
constexpr int Thrown = 14;    // the looks of a weapon in flight
constexpr int HeroLimbs = 15; // the hero's rag-doll bodies

// The collision matrix of the enemy layers in the running world: zones meet
// only the hero; weapons meet the hero, enemies and hookable things.
void KeepEnemyLayersApart();
// The hero's limbs meet what his body on heroLayer meets, but that body,
// each other, the enemies' zones and their weapons: a zone or a weapon
// answers only the hero's own body.
void KeepHeroLimbsApart(int heroLayer);

// A layer by its name ("Thrown"), or -1.
int FromName(std::string_view name);

constexpr int Mask(int layer) { return 1 << layer; }
}  // namespace Layers
