#include "game/data/game_data.h"

#include <climits>

#include "engine/prefs.h"
#include "game/data/strings_script.h"
#include "game/level/level_catalog.h"
#include "game/utilities/general_utilities.h"

using engine::PlayerPrefs;

namespace {
// Stored values are read defensively: one the game cannot use reads as
// `replacement` (with one log line) and the store is left as it is.
int StoredInt(const std::string& key, int fallback, int lo, int hi, int replacement) {
  int v = PlayerPrefs::GetInt(key, fallback);
  if (v >= lo && v <= hi) return v;
  PlayerPrefs::ReportUnusable(key, std::to_string(v), std::to_string(replacement));
  return replacement;
}
}  // namespace

// Out of range reads as the setter's wrap rule stores it: level 1 again.
int GameData::LevelNumber() { return StoredInt(StringsScript::LevelNumber, 0, 0, LevelCatalog::TotalLevelsCount - 1, 0); }
void GameData::SetLevelNumber(int value) {
  PlayerPrefs::SetInt(StringsScript::LevelNumber, value < LevelCatalog::TotalLevelsCount ? value : 0);
}
// Counts up from 1; below INT_MAX so the next level's number is still a number.
int GameData::DisplayLevelNumber() { return StoredInt(StringsScript::DisplayLevelNumber, 1, 1, INT_MAX - 1, 1); }
void GameData::SetDisplayLevelNumber(int value) { PlayerPrefs::SetInt(StringsScript::DisplayLevelNumber, value); }
int GameData::TutorialShown() { return PlayerPrefs::GetInt(StringsScript::TutorialShown, -1); }
void GameData::SetTutorialShown(int value) { PlayerPrefs::SetInt(StringsScript::TutorialShown, value); }
bool GameData::IsVibrationOn() { return PlayerPrefs::GetInt(StringsScript::IsVibrationOn, 1) != 0; }
void GameData::SetIsVibrationOn(bool on) { PlayerPrefs::SetInt(StringsScript::IsVibrationOn, on ? 1 : 0); }
int GameData::PlayerLevelFailCount() { return PlayerPrefs::GetInt(StringsScript::PlayerLevelFailCount, 0); }
void GameData::SetPlayerLevelFailCount(int value) { PlayerPrefs::SetInt(StringsScript::PlayerLevelFailCount, value); }

CharacterId GameData::SelectedCharacter() {
  std::string stored = PlayerPrefs::GetString(StringsScript::SelectedCategoryIndex, "common");
  CharacterCategoryType category = CharacterCategoryType::common;
  try {
    category = Orvel::Utilities::GeneralUtilities::StringToEnum<CharacterCategoryType>(stored);
  } catch (const std::invalid_argument&) {
    PlayerPrefs::ReportUnusable(StringsScript::SelectedCategoryIndex, stored, engine::EnumName(category));
  }
  // An index that names no character is mended by the hero's model set-up.
  return {category, PlayerPrefs::GetInt(StringsScript::SelectedCharacterIndex, 0)};
}

void GameData::SetSelectedCharacter(CharacterId id) {
  PlayerPrefs::SetString(StringsScript::SelectedCategoryIndex, engine::EnumName(id.category));
  PlayerPrefs::SetInt(StringsScript::SelectedCharacterIndex, id.index);
}

std::string GameData::CharacterKey(CharacterId id) {
  return std::string(engine::EnumName(id.category)) + "_" + std::to_string(id.index);
}
