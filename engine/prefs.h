#pragma once
// The preference store: one SQLite row per key with its type. Every read and
// write goes to the store (WAL journal, synchronous=NORMAL): a value a setter
// returned from survives a crash or kill of the process; a power loss or an
// operating-system crash may lose the last writes before it, though the store
// itself stays sound.
//
// Opening never throws a player's progress away:
// - a store that is damaged (not a database, failing its integrity check, or
//   a -wal/-shm that is no file) has every row that still reads copied into a
//   fresh store before the old one is moved aside, with a message saying how
//   many values were kept;
// - a store that cannot be opened for another reason (a full disk, no
//   permission, an I/O error) is left as it is: the run plays on with the
//   values it could read, in memory, saving nothing, and says so.
//
// A store and its prepared statements belong to the thread that opened it:
// the runtime's store is for its main thread only (debug builds throw
// WrongThreadError elsewhere). Another thread that must write preferences
// opens a PrefsStore of its own on the same folder: its own connection,
// which the WAL journal lets write beside the first.
#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "engine/thread_owner.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

using PrefValue = std::variant<int, float, std::string>;

// The data folder cannot be used at all (it is a file, it cannot be made).
struct PrefsError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class PrefsStore {
 public:
  // An empty folder keeps the store in memory (tests).
  explicit PrefsStore(const std::filesystem::path& dataDir);
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;
  ~PrefsStore();

  int GetInt(std::string_view key, int fallback = 0);
  float GetFloat(std::string_view key, float fallback = 0);
  std::string GetString(std::string_view key, std::string_view fallback = {});
  void SetInt(std::string_view key, int value);
  // Throws std::invalid_argument for NaN or an infinity: SQLite cannot keep them.
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  const std::filesystem::path& file() const { return file_; }
  // Set when a damaged store was moved aside at open: where it went.
  const std::filesystem::path& quarantined() const { return quarantined_; }
  // How many values of a damaged store were copied into the new one.
  int salvaged() const { return salvaged_; }
  // False when the file could not be opened for writing: nothing is saved this run.
  bool saving() const { return saving_; }
  // What opening had to do, as told to the player; empty when all went well.
  const std::string& notice() const { return notice_; }

  // A stored value the game cannot use and replaces with a fallback for this
  // read; logged once per key and value. The store is not changed.
  void ReportUnusable(std::string_view key, std::string_view value, std::string_view fallback);

  // Called after each successful write (the sim's trace listens here).
  std::function<void(std::string_view key, const PrefValue& value)> onWrite;

 private:
  enum Type { kInt = 0, kFloat = 1, kString = 2 };
  struct Rows;
  void Open();
  int TryOpen(const std::string& name, std::string& error);
  void SetAsideAndSalvage(const std::string& why);
  void PlayOnWithoutSaving(const std::string& why, Rows& rows);
  int CopyIn(Rows& rows);
  void Tell(std::string text);
  void Close();
  sqlite3_stmt* Lookup(std::string_view key, Type type);
  void Write(std::string_view key, Type type, const PrefValue& value);
  [[noreturn]] void Fail(const char* what) const;

  ThreadOwner owner_;
  std::filesystem::path file_;
  std::filesystem::path quarantined_;
  int salvaged_ = 0;
  bool saving_ = true;
  std::string notice_;
  std::set<std::string, std::less<>> reported_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* has_ = nullptr;
  sqlite3_stmt* del_ = nullptr;
};

// Where the store lives by default: $XDG_DATA_HOME/tetherline, else
// ~/.local/share/tetherline.
std::filesystem::path DefaultDataDir();

// The running game's store, as the game's code reads it.
struct PlayerPrefs {
  static int GetInt(std::string_view key, int fallback = 0);
  static float GetFloat(std::string_view key, float fallback = 0);
  static std::string GetString(std::string_view key, std::string_view fallback = {});
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static void Save() {}  // every write is already stored
  static void ReportUnusable(std::string_view key, std::string_view value, std::string_view fallback);
};

}  // namespace engine
