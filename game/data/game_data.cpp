#include "game/data/game_data.h"

#include "engine/prefs.h"
#include "game/data/strings_script.h"
#include "game/level/level_catalog.h"
#include "game/utilities/general_utilities.h"

using engine::PlayerPrefs;

int GameData::LevelNumber() { return PlayerPrefs::GetInt(StringsScript::LevelNumber, 0); }
void GameData::SetLevelNumber(int value) {
  PlayerPrefs::SetInt(StringsScript::LevelNumber, value < LevelCatalog::TotalLevelsCount ? value : 0);
}
int GameData::DisplayLevelNumber() { return PlayerPrefs::GetInt(StringsScript::DisplayLevelNumber, 1); }
void GameData::SetDisplayLevelNumber(int value) { PlayerPrefs::SetInt(StringsScript::DisplayLevelNumber, value); }
int GameData::TutorialShown() { return PlayerPrefs::GetInt(StringsScript::TutorialShown, -1); }
void GameData::SetTutorialShown(int value) { PlayerPrefs::SetInt(StringsScript::TutorialShown, value); }
bool GameData::IsVibrationOn() { return PlayerPrefs::GetInt(StringsScript::IsVibrationOn, 1) != 0; }
void GameData::SetIsVibrationOn(bool on) { PlayerPrefs::SetInt(StringsScript::IsVibrationOn, on ? 1 : 0); }
int GameData::PlayerLevelFailCount() { return PlayerPrefs::GetInt(StringsScript::PlayerLevelFailCount, 0); }
void GameData::SetPlayerLevelFailCount(int value) { PlayerPrefs::SetInt(StringsScript::PlayerLevelFailCount, value); }

CharacterId GameData::SelectedCharacter() {
  std::string category = PlayerPrefs::GetString(StringsScript::SelectedCategoryIndex, "common");
  return {Orvel::Utilities::GeneralUtilities::StringToEnum<CharacterCategoryType>(category),
          PlayerPrefs::GetInt(StringsScript::SelectedCharacterIndex, 0)};
}

void GameData::SetSelectedCharacter(CharacterId id) {
  PlayerPrefs::SetString(StringsScript::SelectedCategoryIndex, engine::EnumName(id.category));
  PlayerPrefs::SetInt(StringsScript::SelectedCharacterIndex, id.index);
}

std::string GameData::CharacterKey(CharacterId id) {
  return std::string(engine::EnumName(id.category)) + "_" + std::to_string(id.index);
}
