#include <gtest/gtest.h>

#include "engine/prefs.h"
#include "engine/runtime.h"
#include "game/data/game_data.h"
#include "game/data/strings_script.h"

using engine::PlayerPrefs;

TEST(GameData, FreshInstallationDefaults) {
  engine::Runtime rt;
  EXPECT_EQ(GameData::LevelNumber(), 0);
  EXPECT_EQ(GameData::DisplayLevelNumber(), 1);
  EXPECT_EQ(GameData::TutorialShown(), -1);
  EXPECT_TRUE(GameData::IsVibrationOn());
  EXPECT_EQ(GameData::PlayerLevelFailCount(), 0);
  EXPECT_EQ(GameData::SelectedCharacter(), (CharacterId{CharacterCategoryType::common, 0}));
}

TEST(GameData, LevelNumberWrapsAfterTheLastLevelDisplayNeverDoes) {
  engine::Runtime rt;
  GameData::SetLevelNumber(27);
  EXPECT_EQ(GameData::LevelNumber(), 27);
  GameData::SetLevelNumber(28);
  EXPECT_EQ(GameData::LevelNumber(), 0);
  GameData::SetDisplayLevelNumber(29);
  EXPECT_EQ(GameData::DisplayLevelNumber(), 29);
}

TEST(GameData, StoredFormsOfVibrationAndSelection) {
  engine::Runtime rt;
  PlayerPrefs::SetInt("IsVibrationOn", 5);
  EXPECT_TRUE(GameData::IsVibrationOn());
  GameData::SetIsVibrationOn(false);
  EXPECT_EQ(PlayerPrefs::GetInt("IsVibrationOn", -1), 0);
  GameData::SetIsVibrationOn(true);
  EXPECT_EQ(PlayerPrefs::GetInt("IsVibrationOn", -1), 1);

  GameData::SetSelectedCharacter({CharacterCategoryType::rare, 2});
  EXPECT_EQ(PlayerPrefs::GetString(StringsScript::SelectedCategoryIndex), "rare");
  EXPECT_EQ(GameData::SelectedCharacter(), (CharacterId{CharacterCategoryType::rare, 2}));
  EXPECT_EQ(GameData::CharacterKey({CharacterCategoryType::epic, 3}), "epic_3");

  PlayerPrefs::SetString(StringsScript::SelectedCategoryIndex, "Rare");  // names are case-sensitive
  EXPECT_THROW(GameData::SelectedCharacter(), std::invalid_argument);
}
