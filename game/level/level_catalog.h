#pragma once
// The game's levels: "Levels/Level 1" to 28, which repeat after the last,
// and "Levels/Tutorial 1" to 3, shown at display levels 1, 2 and 4 until
// the player has seen them.
#include <array>
#include <string>

namespace LevelCatalog {

constexpr int TotalLevelsCount = 28;
constexpr std::array<int, 3> TutorialDisplayLevels{1, 2, 4};
constexpr int TutorialCount = static_cast<int>(TutorialDisplayLevels.size());
inline const std::string LevelsPath = "Levels/Level ";
inline const std::string TutorialLevelsPath = "Levels/Tutorial ";

// The tutorial (0 to TutorialCount - 1) of this display level, or -1.
constexpr int TutorialAt(int displayLevel) {
  for (int i = 0; i < TutorialCount; ++i) {
    if (TutorialDisplayLevels[i] == displayLevel) return i;
  }
  return -1;
}

// Resource paths: level index 0 is "Levels/Level 1", tutorial 0 "Levels/Tutorial 1".
inline std::string LevelResource(int levelIndex) { return LevelsPath + std::to_string(levelIndex + 1); }
inline std::string TutorialResource(int tutorialIndex) { return TutorialLevelsPath + std::to_string(tutorialIndex + 1); }

}  // namespace LevelCatalog
