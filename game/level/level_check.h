#pragma once
// Checks a level resource the way the game will use it: it loads, its root
// describes the level, its enemies stand on something, the hero's spawn point
// is on a floor and the camera limits are in order.
#include <filesystem>
#include <string>
#include <vector>

struct LevelReport {
  std::string resource;
  std::vector<std::string> faults;  // empty: the level is sound
  int enemies = 0;
  bool ok() const { return faults.empty(); }
};

// Every level the game loads: "Levels/Tutorial 1" to 3, "Levels/Level 1" to 28.
std::vector<std::string> GameLevelResources();

// Loads and settles the level in a fresh headless runtime of its own.
LevelReport CheckLevel(const std::string& resource, const std::filesystem::path& contentDir = {});
