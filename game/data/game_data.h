#pragma once
// The game's memory between launches and its gameplay state.
// Every stored property reads or writes the preference store on each call.
#include <string>
#include <utility>

#include "engine/per_runtime.h"
#include "game/data/game_enums.h"

struct CharacterId {
  CharacterCategoryType category = CharacterCategoryType::common;
  int index = 0;
  bool operator==(const CharacterId&) const = default;
};

struct GameData {
  static constexpr int SPLASH_SCENE_INDEX = 0;
  static constexpr int GAMEPLAY_SCENE_INDEX = 1;
  static constexpr const char* FPS_OVERLAY_KEY = "FpsOverlay";  // 1: the frame-rate read-outs are shown
  static inline const std::string PLAYER_TAG = "Player";
  static inline const std::string TRAP_TAG = "Trap";
  static inline const std::string ROCK_TAG = "Rock";
  static inline const std::string SHIELD_TAG = "Shield";
  static inline const std::string BARREL_TAG = "Barriel";

  // One per runtime; survives scene reloads; set to menu before every reload.
  static inline engine::PerRuntime<::GameplayState> GameplayState{::GameplayState::menu};

  static int LevelNumber();
  // Values of TotalLevelsCount (28) or more are stored as 0: the levels repeat.
  static void SetLevelNumber(int value);
  static int DisplayLevelNumber();
  static void SetDisplayLevelNumber(int value);
  static int TutorialShown();
  static void SetTutorialShown(int value);
  static bool IsVibrationOn();
  static void SetIsVibrationOn(bool on);
  static int PlayerLevelFailCount();
  static void SetPlayerLevelFailCount(int value);
  // A stored category that is no category name reads as common.
  static CharacterId SelectedCharacter();
  static void SetSelectedCharacter(CharacterId id);
  // The ownership key of a character, "{category}_{index}".
  static std::string CharacterKey(CharacterId id);
};
