#pragma once
// The preference store: one SQLite row per key with its type. Every read and
// write goes to the store (WAL journal), so a crash never loses a value that
// a setter returned from. A missing store is created; a corrupt one is moved
// aside with a message and a fresh one is started.
//
// A store and its prepared statements belong to the thread that opened it:
// the runtime's store is for its main thread only (debug builds throw
// WrongThreadError elsewhere). Another thread that must write preferences
// opens a PrefsStore of its own on the same folder: its own connection,
// which the WAL journal lets write beside the first.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/thread_owner.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

using PrefValue = std::variant<int, float, std::string>;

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
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  const std::filesystem::path& file() const { return file_; }
  // Set when a corrupt store was moved aside at open: where it went.
  const std::filesystem::path& quarantined() const { return quarantined_; }
  // Called after each successful write (the sim's trace listens here).
  std::function<void(std::string_view key, const PrefValue& value)> onWrite;

 private:
  enum Type { kInt = 0, kFloat = 1, kString = 2 };
  void Open();
  bool TryOpen(std::string& error);
  void Close();
  sqlite3_stmt* Lookup(std::string_view key, Type type);
  void Write(std::string_view key, Type type, const PrefValue& value);
  [[noreturn]] void Fail(const char* what) const;

  ThreadOwner owner_;
  std::filesystem::path file_;
  std::filesystem::path quarantined_;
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
};

}  // namespace engine
