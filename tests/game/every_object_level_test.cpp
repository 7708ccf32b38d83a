// The level that holds every kind of level furniture, won end to end by a
// scripted input: each piece acts on the way (the vehicles leave, the door
// opens, the crate bursts on the caged enemy, the pedestal and the rock
// ledge shatter, the weight drops through its group and lands), and the
// crate's cash is paid with the level reward.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/runtime.h"
#include "engine/trace.h"
#include "game/cash/currency_manager.h"
#include "game/level/game_manager.h"
#include "game/level/level_solver.h"
#include "game/sim/sim_driver.h"

namespace {
using nlohmann::json;
const std::filesystem::path kScript =
    std::filesystem::path(__FILE__).parent_path() / "fixtures" / "Level 27 every object.json";
}  // namespace

TEST(EveryObjectLevel, IsWonByItsScriptWithEachPieceActing) {
  SimOptions o;
  o.setInts = ProgressFor("Levels/Level 27");
  o.start = true;
  o.input = ReadSimInput(kScript).steps;
  SimSession s(o);
  std::vector<json> events;
  engine::Trace::SetSink([&](const std::string& line) { events.push_back(json::parse(line)); });
  while (s.Step()) {
    if (GameManager::Instance->outcome() != GameManager::Outcome::None || s.runtime().time().unscaledTime > 20) break;
  }
  GameManager& gm = *GameManager::Instance;
  ASSERT_EQ(gm.outcome(), GameManager::Outcome::Won) << "kills " << gm.enemyDeathToll;

  // Whether an event of that name went out carrying that name (or, for a crate, that state).
  auto has = [&](const std::string& ev, const std::string& value) {
    for (const json& e : events) {
      if (e["ev"] == ev && (e.value("name", "") == value || e.value("state", "") == value)) return true;
    }
    return false;
  };
  EXPECT_TRUE(has("vehicle_left", "Train"));
  EXPECT_TRUE(has("vehicle_left", "Cars"));
  EXPECT_TRUE(has("door_opened", "Door"));
  EXPECT_TRUE(has("enemy_death", "Behind Door"));
  EXPECT_TRUE(has("crate_state", "broken"));
  EXPECT_TRUE(has("enemy_death", "Caged")) << "the crate passed the cage's wall";
  EXPECT_TRUE(has("wall_broken", "Pedestal"));
  EXPECT_TRUE(has("rock_group_broken", "Ledge"));
  EXPECT_TRUE(has("weight_dropped", "Weight"));
  EXPECT_TRUE(has("enemy_death", "Under Weight 1"));
  EXPECT_TRUE(has("enemy_death", "Under Weight 2"));
  EXPECT_TRUE(has("weight_landed", "Weight"));
  int drops = 0;
  for (const json& e : events) drops += e["ev"] == "cash_dropped";
  EXPECT_EQ(drops, 1) << "the crate's cash";

  // The cash the hero picked is paid with the level reward.
  ASSERT_GT(gm.cashPicked, 0);
  CurrencyManager& cash = *CurrencyManager::Instance;
  int before = cash.Amount();
  gm.ClaimReward(1, nullptr);
  EXPECT_EQ(cash.Amount(), before + gm.baseReward + gm.cashPicked);
  engine::Trace::SetSink(nullptr);
}
