#include "engine/prefs.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "engine/runtime.h"

namespace engine {

namespace {
constexpr const char* kFileName = "prefs.db";

std::filesystem::path QuarantineName(const std::filesystem::path& file) {
  for (int i = 1;; ++i) {
    std::filesystem::path p = file;
    p += ".corrupt-" + std::to_string(i);
    if (!std::filesystem::exists(p)) return p;
  }
}
}  // namespace

std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "tetherline";
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "tetherline";
  }
  return std::filesystem::path(".tetherline");
}

PrefsStore::PrefsStore(const std::filesystem::path& dataDir) {
  if (!dataDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) throw std::runtime_error("cannot create data folder " + dataDir.string() + ": " + ec.message());
    file_ = dataDir / kFileName;
  }
  Open();
}

PrefsStore::~PrefsStore() { Close(); }

void PrefsStore::Close() {
  for (sqlite3_stmt* s : {get_, set_, has_, del_}) sqlite3_finalize(s);
  get_ = set_ = has_ = del_ = nullptr;
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

bool PrefsStore::TryOpen(std::string& error) {
  std::string name = file_.empty() ? ":memory:" : file_.string();
  int rc = sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto failed = [&](const char* step) {
    error = std::string(step) + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    Close();
    return false;
  };
  if (rc != SQLITE_OK) return failed("open");
  sqlite3_busy_timeout(db_, 2000);
  const char* setup =
      "PRAGMA journal_mode=WAL;"
      "PRAGMA synchronous=NORMAL;"
      "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);";
  if (sqlite3_exec(db_, setup, nullptr, nullptr, nullptr) != SQLITE_OK) return failed("set-up");
  // A store whose pages are damaged may still open: check it before use.
  sqlite3_stmt* check = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) return failed("check");
  bool ok = sqlite3_step(check) == SQLITE_ROW &&
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
  sqlite3_finalize(check);
  if (!ok) {
    error = "integrity check failed";
    Close();
    return false;
  }
  auto prep = [&](const char* sql, sqlite3_stmt** out) { return sqlite3_prepare_v2(db_, sql, -1, out, nullptr) == SQLITE_OK; };
  if (!prep("SELECT type, value FROM prefs WHERE key = ?1", &get_) ||
      !prep("INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
            "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
            &set_) ||
      !prep("SELECT 1 FROM prefs WHERE key = ?1", &has_) || !prep("DELETE FROM prefs WHERE key = ?1", &del_)) {
    return failed("prepare");
  }
  return true;
}

void PrefsStore::Open() {
  std::string error;
  if (TryOpen(error)) return;
  if (file_.empty()) throw std::runtime_error("preference store: " + error);
  // Keep the damaged file for inspection and start afresh.
  quarantined_ = QuarantineName(file_);
  std::error_code ec;
  std::filesystem::rename(file_, quarantined_, ec);
  if (ec) throw std::runtime_error("preference store " + file_.string() + " is unreadable (" + error +
                                   ") and could not be moved aside: " + ec.message());
  for (const char* side : {"-wal", "-shm"}) {
    std::filesystem::path p = file_;
    p += side;
    std::filesystem::path q = quarantined_;
    q += side;
    if (std::filesystem::exists(p)) std::filesystem::rename(p, q, ec);
  }
  std::fprintf(stderr, "preference store %s is corrupt (%s); moved it to %s and started a new one\n",
               file_.string().c_str(), error.c_str(), quarantined_.string().c_str());
  if (!TryOpen(error)) throw std::runtime_error("preference store " + file_.string() + ": " + error);
}

void PrefsStore::Fail(const char* what) const {
  throw std::runtime_error(std::string("preference store ") + (file_.empty() ? ":memory:" : file_.string()) + ": " +
                           what + ": " + sqlite3_errmsg(db_));
}

sqlite3_stmt* PrefsStore::Lookup(std::string_view key, Type type) {
  sqlite3_reset(get_);
  sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  int rc = sqlite3_step(get_);
  if (rc == SQLITE_ROW && sqlite3_column_int(get_, 0) == type) return get_;
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail("read");
  return nullptr;
}

int PrefsStore::GetInt(std::string_view key, int fallback) {
  owner_.Check("the preference store");
  sqlite3_stmt* s = Lookup(key, kInt);
  int v = s ? sqlite3_column_int(s, 1) : fallback;
  sqlite3_reset(get_);
  return v;
}

float PrefsStore::GetFloat(std::string_view key, float fallback) {
  owner_.Check("the preference store");
  sqlite3_stmt* s = Lookup(key, kFloat);
  float v = s ? static_cast<float>(sqlite3_column_double(s, 1)) : fallback;
  sqlite3_reset(get_);
  return v;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view fallback) {
  owner_.Check("the preference store");
  sqlite3_stmt* s = Lookup(key, kString);
  std::string v;
  if (s) {
    const unsigned char* t = sqlite3_column_text(s, 1);
    v.assign(t ? reinterpret_cast<const char*>(t) : "", static_cast<size_t>(sqlite3_column_bytes(s, 1)));
  } else {
    v = fallback;
  }
  sqlite3_reset(get_);
  return v;
}

void PrefsStore::Write(std::string_view key, Type type, const PrefValue& value) {
  owner_.Check("the preference store");
  sqlite3_reset(set_);
  sqlite3_bind_text(set_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int(set_, 2, type);
  if (type == kInt) sqlite3_bind_int(set_, 3, std::get<int>(value));
  if (type == kFloat) sqlite3_bind_double(set_, 3, std::get<float>(value));
  if (type == kString) {
    const std::string& s = std::get<std::string>(value);
    sqlite3_bind_text(set_, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
  }
  int rc = sqlite3_step(set_);
  sqlite3_reset(set_);
  if (rc != SQLITE_DONE) Fail("write");
  if (onWrite) onWrite(key, value);
}

void PrefsStore::SetInt(std::string_view key, int value) { Write(key, kInt, value); }
void PrefsStore::SetFloat(std::string_view key, float value) { Write(key, kFloat, value); }
void PrefsStore::SetString(std::string_view key, std::string_view value) { Write(key, kString, std::string(value)); }

bool PrefsStore::HasKey(std::string_view key) {
  owner_.Check("the preference store");
  sqlite3_reset(has_);
  sqlite3_bind_text(has_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  int rc = sqlite3_step(has_);
  sqlite3_reset(has_);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail("read");
  return rc == SQLITE_ROW;
}

void PrefsStore::DeleteKey(std::string_view key) {
  owner_.Check("the preference store");
  sqlite3_reset(del_);
  sqlite3_bind_text(del_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  int rc = sqlite3_step(del_);
  sqlite3_reset(del_);
  if (rc != SQLITE_DONE) Fail("delete");
}

void PrefsStore::DeleteAll() {
  owner_.Check("the preference store");
  if (sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK) Fail("delete");
}

static PrefsStore& Store() { return Runtime::Current().prefs(); }
int PlayerPrefs::GetInt(std::string_view k, int d) { return Store().GetInt(k, d); }
float PlayerPrefs::GetFloat(std::string_view k, float d) { return Store().GetFloat(k, d); }
std::string PlayerPrefs::GetString(std::string_view k, std::string_view d) { return Store().GetString(k, d); }
void PlayerPrefs::SetInt(std::string_view k, int v) { Store().SetInt(k, v); }
void PlayerPrefs::SetFloat(std::string_view k, float v) { Store().SetFloat(k, v); }
void PlayerPrefs::SetString(std::string_view k, std::string_view v) { Store().SetString(k, v); }
bool PlayerPrefs::HasKey(std::string_view k) { return Store().HasKey(k); }
void PlayerPrefs::DeleteKey(std::string_view k) { Store().DeleteKey(k); }
void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }

}  // namespace engine
