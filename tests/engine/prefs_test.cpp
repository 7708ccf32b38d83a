/*
 * Checks that stored preferences outlast a reopen, a killed process and several kinds of file
 * damage, and that the store tells these apart. A typical test fills a folder through one
 * PrefsStore, harms the files, then reads them back through a second store. Damage moves the old
 * file to quarantined() and starts a fresh store holding the values that salvaged() counts. A full
 * disk leaves the file where it is and turns saving() off.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/resource.h>

#include <csignal>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/prefs.h"
#include "tests/support/files.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// A store with a few values, closed cleanly (its journal folded in).
void WriteValues(const fs::path& dir) {
  PrefsStore s(dir);
  s.SetInt("LevelNumber", 12);
  s.SetString("SelectedCategoryIndex", "rare");
  s.SetFloat("MusicVolume", 0.5f);
}

void ExpectValues(PrefsStore& s) {
  EXPECT_EQ(s.GetInt("LevelNumber", 0), 12);
  EXPECT_EQ(s.GetString("SelectedCategoryIndex"), "rare");
  EXPECT_FLOAT_EQ(s.GetFloat("MusicVolume"), 0.5f);
}

int CountAside(const fs::path& dir) {
  int n = 0;
  // The comparison adds 0 or 1 per entry, and only names directly in the folder count, since the
  // iterator does not descend.
  for (auto& e : fs::directory_iterator(dir)) n += e.path().filename().string().find(".corrupt-") != std::string::npos;
  return n;
}
}  // namespace

TEST(Prefs, ValuesSurviveReopenAndKeepTheirTypes) {
  TempDir tmp("prefs");
  fs::path dir = tmp / "reopen";
  {
    // The inner scope closes this store before the next one opens the same folder, so the later
    // reads come from disk and not from this object's memory.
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
  TempDir tmp("prefs");
  fs::path dir = tmp / "crash";
  // The block runs in a child process, so ending it abruptly leaves the test alive to open the
  // files the child left.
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
  TempDir tmp("prefs");
  fs::path dir = tmp / "corrupt";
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
  // Extraction stops at the first space, so one word is enough to show that the old bytes survived
  // the move.
  kept >> first;
  EXPECT_EQ(first, "this") << "the damaged file is kept as it was";
  EXPECT_EQ(s.GetInt("LevelNumber", 0), 0);
  s.SetInt("LevelNumber", 3);
  EXPECT_EQ(s.GetInt("LevelNumber", 0), 3);
}

TEST(Prefs, AFullDiskLeavesTheStoreInPlaceAndThePlayGoesOnWithoutSaving) {
  TempDir tmp("prefs");
  fs::path dir = tmp / "full";
  // The values must be on disk before the size limit applies, or the child would have nothing to
  // read back.
  WriteValues(dir);
  // No file may grow: SQLite cannot make its shared-memory file, as on a full disk.
  ASSERT_EXIT(
      {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim{};
        getrlimit(RLIMIT_FSIZE, &lim);
        lim.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &lim);
        PrefsStore s(dir);
        bool ok = !s.saving() && s.quarantined().empty() && s.GetInt("LevelNumber", 0) == 12 &&
                  s.notice().find("playing on without saving") != std::string::npos;
        s.SetInt("LevelNumber", 3);  // kept in memory for this run only
        ok = ok && s.GetInt("LevelNumber", 0) == 3;
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");  // its stderr cannot grow either
  EXPECT_EQ(CountAside(dir), 0) << "nothing was set aside";
  // The limit held only in the child, so saving works again here. ExpectValues wants LevelNumber
  // to be 12, which also proves that the 3 set in the child never reached the disk.
  PrefsStore s(dir);
  EXPECT_TRUE(s.saving());
  EXPECT_TRUE(s.notice().empty());
  ExpectValues(s);
}

TEST(Prefs, AJournalThatIsAFolderCostsNoValue) {
  for (const char* side : {"-wal", "-shm"}) {
    SCOPED_TRACE(side);
    TempDir tmp("prefs");
    fs::path dir = tmp / "journal-folder";
    WriteValues(dir);
    // A folder now occupies the name SQLite uses for its write-ahead log or shared-memory file, so
    // it cannot open a file there. The values themselves sit in prefs.db, because WriteValues
    // closed its store first.
    fs::create_directory(dir / (std::string("prefs.db") + side));
    PrefsStore s(dir);
    EXPECT_TRUE(s.saving());
    EXPECT_EQ(s.salvaged(), 3);
    EXPECT_NE(s.notice().find("kept 3 values"), std::string::npos) << s.notice();
    ExpectValues(s);
    // The blocking folder must move along with the database and keep its suffix after the new
    // name.
    EXPECT_TRUE(fs::is_directory(fs::path(s.quarantined().string() + side)));
    s.SetInt("LevelNumber", 13);
    EXPECT_EQ(s.GetInt("LevelNumber", 0), 13);
  }
}

TEST(Prefs, ADamagedIndexIsSalvagedIntoAFreshStore) {
  TempDir tmp("prefs");
  fs::path dir = tmp / "index";
  WriteValues(dir);
  fs::path file = dir / "prefs.db";
  long long page = 0, root = 0;
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Gives the first column of the first row as an integer. A query that fails to prepare leaves
    // the statement null; stepping it yields no row and the result is 0.
    auto one = [&](const char* sql) {
      sqlite3_stmt* st = nullptr;
      sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
      long long v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
      sqlite3_finalize(st);
      return v;
    };
    page = one("PRAGMA page_size");
    root = one("SELECT rootpage FROM sqlite_master WHERE type = 'index'");
    sqlite3_close(db);
  }
  // Page 1 holds the file header and the schema table, so an index root lies beyond it. The check
  // also stops a failed query's 0, which would make the seek offset below negative.
  ASSERT_GT(root, 1);
  {
    // Opening for both reading and writing keeps the rest of the file; writing alone would
    // truncate it. SQLite numbers pages from 1, so with 4096-byte pages a root of 3 starts at byte
    // 8192.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp((root - 1) * page);
    std::string zeros(static_cast<size_t>(page), '\0');
    f.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
  }
  PrefsStore s(dir);
  EXPECT_TRUE(s.saving());
  EXPECT_FALSE(s.quarantined().empty());
  // Only the index page was zeroed; the table's pages are intact, so all three values can still be
  // read.
  EXPECT_EQ(s.salvaged(), 3);
  ExpectValues(s);
}

TEST(Prefs, RefusesWhatItCannotKeep) {
  PrefsStore s({});
  for (float bad : {NAN, INFINITY, -INFINITY}) EXPECT_THROW(s.SetFloat("MusicVolume", bad), std::invalid_argument);
  // A refused value must leave no key behind.
  EXPECT_FALSE(s.HasKey("MusicVolume"));
  TempDir tmp("prefs");
  fs::path dir = tmp / "data-file";
  fs::create_directories(dir);
  // A plain file stands where a folder is needed, first as the store's folder itself and then as
  // its parent. Neither case can be salvaged, so the constructor throws.
  std::ofstream(dir / "plain").put('x');
  EXPECT_THROW(PrefsStore(dir / "plain"), PrefsError);
  EXPECT_THROW(PrefsStore(dir / "plain" / "below"), PrefsError);
}
