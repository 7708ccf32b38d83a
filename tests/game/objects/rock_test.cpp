// A rock ledge: one struck rock breaks the whole group with one sound, and an
// enemy standing on it falls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime.h"
#include "engine/trace.h"
#include "game/enemy/enemy.h"
#include "game/level/game_manager.h"
#include "game/level/level_info.h"
#include "game/objects/rock.h"
#include "tests/support/enemy_arena.h"
#include "tests/support/game_access.h"

namespace {
using nlohmann::json;

}  // namespace

TEST(Rock, OneStruckRockBreaksItsWholeGroupOnceAndTheEnemyOnItFalls) {
  // The ledge is at height 3 and the enemy starts at 3.25 and x 3, a little above it, so he has to
  // settle before his standing height is read.
  json ledge = json::array({{{"template", "Templates/Rock Ledge"}, {"name", "Ledge"}, {"position", {2, 3, 0}}}});
  EnemyArena arena(-4, {{"Perched", "Templates/Enemy", 3, 3.25f}}, ledge);
  SimSession s(arena.Options());
  std::vector<std::string> lines;
  engine::Trace::SetSink([&](const std::string& line) { lines.push_back(line); });
  RunUntil(s, 1, [] { return false; });  // the enemy settles on the ledge
  Enemy& enemy = EnemyAt(0);
  // Without this check an enemy who had already slipped off the ledge would satisfy the fall below
  // y 1 further down.
  float standing = enemy.transform().position().y;
  ASSERT_GT(standing, 3) << "the ledge holds the enemy up";

  auto& parent = *Manager().currentLevel->transform().Find("Props/Ledge")->gameObject().GetComponent<RockParent>();
  ASSERT_EQ(parent.allRocks.size(), 3u);
  IWebBreakable& struck = *parent.allRocks[0].get();  // the web sees only the role
  struck.Break();
  // The repeated blow must add nothing: the count of group breaks below has to stay at 1.
  struck.Break();
  EXPECT_TRUE(parent.IsBroken());
  for (auto& rock : parent.allRocks) {
    EXPECT_TRUE(rock->IsBroken());
    EXPECT_FALSE(rock->_collider->enabled());
    for (auto& piece : rock->parts) EXPECT_FALSE(piece->isKinematic);
  }
  int groupBreaks = 0;
  // The quotes are part of the search, so a longer event name that merely contains this one does
  // not match. Each line adds 0 or 1.
  for (const auto& line : lines) groupBreaks += line.find("\"rock_group_broken\"") != std::string::npos;
  EXPECT_EQ(groupBreaks, 1) << "one sound for the whole group";

  EXPECT_TRUE(RunUntil(s, 2, [&] { return enemy.transform().position().y < 1; })) << "the enemy falls to the floor";
  // The vector was declared after the session and so is destroyed before it. The sink holds a
  // reference to it and must be gone before the session ends.
  engine::Trace::SetSink(nullptr);
}
