#pragma once
// Checks a level resource the way the game will use it: it loads, its root
// describes the level, its enemies stand on ground (a wall, a rock ledge, a
// breakable wall), the hero's spawn point
// is on a floor, the camera limits are in order, and nothing the hero can
// reach sits under the HUD band at the top of the screen, and neither the hero
// nor an enemy stands under the menu's title.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct LevelReport {
  std::string resource;
  std::vector<std::string> faults;  // empty: the level is sound
  int enemies = 0;
  std::map<std::string, int> objects;  // the level furniture it holds, by kind ("door": 1)
  bool ok() const { return faults.empty(); }
};

// Every level the game loads: "Levels/Tutorial 1" to 3, "Levels/Level 1" to 28.
std::vector<std::string> GameLevelResources();

// The HUD's band at the top of the screen, in reference pixels below the top
// of the safe area (the level number, restart button, cash and health bar),
// and the deepest top inset of a phone the game supports (notches, camera
// holes). A level keeps the band clear for every safe area up to that inset.
constexpr float kHudBandPixels = 330;
constexpr float kDeepestTopInsetPixels = 140;

// Loads and settles the level in a fresh headless runtime of its own.
LevelReport CheckLevel(const std::string& resource, const std::filesystem::path& contentDir = {});
