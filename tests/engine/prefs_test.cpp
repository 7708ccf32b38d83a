#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/prefs.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
fs::path FreshDir(const char* name) {
  fs::path d = fs::temp_directory_path() / ("tetherline-test-" + std::to_string(::getpid())) / name;
  fs::remove_all(d);
  return d;
}
}  // namespace

TEST(Prefs, ValuesSurviveReopenAndKeepTheirTypes) {
  fs::path dir = FreshDir("reopen");
  {
    PrefsStore s(dir);
    EXPECT_EQ(s.GetInt("LevelNumber", 0), 0);
    EXPECT_EQ(s.GetString("SelectedCategoryIndex", "common"), "common");
    s.SetInt("LevelNumber", 27);
    s.SetFloat("MusicVolume", -12.5f);
    s.SetString("SelectedCategoryIndex", "rare");
    s.SetInt("gone", 1);
    s.DeleteKey("gone");
  }
  PrefsStore s(dir);
  EXPECT_EQ(s.GetInt("LevelNumber", 0), 27);
  EXPECT_FLOAT_EQ(s.GetFloat("MusicVolume", 0), -12.5f);
  EXPECT_EQ(s.GetString("SelectedCategoryIndex"), "rare");
  EXPECT_FALSE(s.HasKey("gone"));
  // A key read as another type gives the default.
  EXPECT_EQ(s.GetInt("SelectedCategoryIndex", -1), -1);
  EXPECT_EQ(s.GetString("LevelNumber", "x"), "x");
  // Keys are data, never SQL.
  s.SetString("x'); DROP TABLE prefs; --", "v");
  EXPECT_EQ(s.GetInt("LevelNumber", 0), 27);
}

TEST(Prefs, ACommittedValueSurvivesAKilledProcess) {
  fs::path dir = FreshDir("crash");
  ASSERT_EXIT(
      {
        PrefsStore s(dir);
        s.SetInt("CurrencyAmount", 1234);
        std::_Exit(0);  // no destructors, no clean close
      },
      ::testing::ExitedWithCode(0), "");
  PrefsStore s(dir);
  EXPECT_EQ(s.GetInt("CurrencyAmount", 0), 1234);
}

TEST(Prefs, ACorruptStoreIsMovedAsideAndAFreshOneStarts) {
  fs::path dir = FreshDir("corrupt");
  fs::create_directories(dir);
  {
    std::ofstream f(dir / "prefs.db", std::ios::binary);
    f << "this is not a database, just some bytes that used to be one";
  }
  PrefsStore s(dir);
  EXPECT_FALSE(s.quarantined().empty());
  EXPECT_TRUE(fs::exists(s.quarantined()));
  std::ifstream kept(s.quarantined());
  std::string first;
  kept >> first;
  EXPECT_EQ(first, "this") << "the damaged file is kept as it was";
  EXPECT_EQ(s.GetInt("LevelNumber", 0), 0);
  s.SetInt("LevelNumber", 3);
  EXPECT_EQ(s.GetInt("LevelNumber", 0), 3);
}
