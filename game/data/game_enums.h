/*
 * Small closed sets of states and kinds, each paired with an engine::EnumNames specialization that
 * spells its values as text. Each names array follows the order of its enumerators, which count up
 * from 0 without gaps, so a value added or moved in one list needs the same change in the other.
 */
#pragma once
// The enumerations several parts of the game share. Their value names are
// texts too: animation triggers, stored keys, content fields.
#include <array>

#include "engine/enum_names.h"

enum class GameplayState { play = 0, menu = 1, over = 2 };
enum class TimeScale { Normal = 0, Slowmo = 1 };
enum class PlayerState { Idle = 0, Swing = 1, Attack = 2, Dead = 3, FreeFall = 4 };
enum class WallType { Floor = 0, Ceiling = 1, LeftWall = 2, RightWall = 3 };
enum class EnvironmentType { jungle = 0, city = 1, railroad = 2 };
enum class Hand { left = 0, right = 1 };
enum class CharacterCategoryType { common = 0, rare = 1, epic = 2 };

template <>
struct engine::EnumNames<GameplayState> {
  static constexpr std::array names{"play", "menu", "over"};
};
template <>
struct engine::EnumNames<TimeScale> {
  static constexpr std::array names{"Normal", "Slowmo"};
};
template <>
struct engine::EnumNames<PlayerState> {
  static constexpr std::array names{"Idle", "Swing", "Attack", "Dead", "FreeFall"};
};
template <>
struct engine::EnumNames<WallType> {
  static constexpr std::array names{"Floor", "Ceiling", "LeftWall", "RightWall"};
};
template <>
struct engine::EnumNames<EnvironmentType> {
  static constexpr std::array names{"jungle", "city", "railroad"};
};
template <>
struct engine::EnumNames<Hand> {
  static constexpr std::array names{"left", "right"};
};
template <>
struct engine::EnumNames<CharacterCategoryType> {
  // GameData stores the selected category by this text, not by number: rename "rare" and a save
  // that holds it reads as common.
  static constexpr std::array names{"common", "rare", "epic"};
};
