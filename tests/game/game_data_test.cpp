/*
 * Checks how progress and settings pass between GameData and the PlayerPrefs store beneath it.
 * Each test first builds its own Runtime, then writes on one side and reads on the other, so the
 * stored form is pinned as well as the value the game sees. Range limits apply on reading: a
 * getter may return a fallback while the store still holds the raw number or name.
 */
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

// Level numbers count from 0, so 27 is the last usable one and 28 reads as 0. The display number
// has no such limit and goes on to 29.
TEST(GameData, LevelNumberWrapsAfterTheLastLevelDisplayNeverDoes) {
  engine::Runtime rt;
  GameData::SetLevelNumber(27);
  EXPECT_EQ(GameData::LevelNumber(), 27);
  GameData::SetLevelNumber(28);
  EXPECT_EQ(GameData::LevelNumber(), 0);
  GameData::SetDisplayLevelNumber(29);
  EXPECT_EQ(GameData::DisplayLevelNumber(), 29);
}

// Any stored form the setter would not write still has to read sensibly: 5 counts as on, though
// the setter writes just 0 or 1.
TEST(GameData, StoredFormsOfVibrationAndSelection) {
  engine::Runtime rt;
  PlayerPrefs::SetInt("IsVibrationOn", 5);
  EXPECT_TRUE(GameData::IsVibrationOn());
  GameData::SetIsVibrationOn(false);
  EXPECT_EQ(PlayerPrefs::GetInt("IsVibrationOn", -1), 0);
  GameData::SetIsVibrationOn(true);
  EXPECT_EQ(PlayerPrefs::GetInt("IsVibrationOn", -1), 1);

  // The category is stored by its name, not its enum value, so renaming an enumerator would orphan
  // existing saves.
  GameData::SetSelectedCharacter({CharacterCategoryType::rare, 2});
  EXPECT_EQ(PlayerPrefs::GetString(StringsScript::SelectedCategoryIndex), "rare");
  EXPECT_EQ(GameData::SelectedCharacter(), (CharacterId{CharacterCategoryType::rare, 2}));
  EXPECT_EQ(GameData::CharacterKey({CharacterCategoryType::epic, 3}), "epic_3");

}

// A stored value the game cannot use must not lock the installation out:
// it reads as a usable one, and the store keeps what it holds.
TEST(GameData, UnusableStoredValuesReadAsUsableOnesAndStayStored) {
  engine::Runtime rt;
  struct IntCase {
    const char* key;
    int stored;
    int reads;
  };
  for (IntCase c : {IntCase{"LevelNumber", 28, 0}, {"LevelNumber", -1, 0}, {"LevelNumber", 2147483647, 0},
                    {"LevelNumber", 27, 27}, {"DisplayLevelNumber", 0, 1}, {"DisplayLevelNumber", 2147483647, 1},
                    {"DisplayLevelNumber", 40, 40}}) {
    SCOPED_TRACE(std::string(c.key) + "=" + std::to_string(c.stored));
    PlayerPrefs::SetInt(c.key, c.stored);
    int read = std::string(c.key) == "LevelNumber" ? GameData::LevelNumber() : GameData::DisplayLevelNumber();
    EXPECT_EQ(read, c.reads);
    // The default of -5 is none of the stored values, so a getter that erased the key would be
    // caught too.
    EXPECT_EQ(PlayerPrefs::GetInt(c.key, -5), c.stored);
  }
  // The index is valid here and only the category is not, so the fallback swaps the category for
  // common and keeps index 2.
  PlayerPrefs::SetInt(StringsScript::SelectedCharacterIndex, 2);
  for (const char* stored : {"bogus", "", "Rare", " rare"}) {  // names are exact and case-sensitive
    SCOPED_TRACE(stored);
    PlayerPrefs::SetString(StringsScript::SelectedCategoryIndex, stored);
    EXPECT_EQ(GameData::SelectedCharacter(), (CharacterId{CharacterCategoryType::common, 2}));
    EXPECT_EQ(PlayerPrefs::GetString(StringsScript::SelectedCategoryIndex), stored);
  }
}
