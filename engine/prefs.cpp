/*
 * Keeps typed key-value preferences in a SQLite table and recovers what it can when the file is
 * damaged or cannot be opened. The constructor settles on one of three outcomes: the file itself,
 * a fresh file filled with salvaged rows, or a memory store holding the rows that could be read.
 * From then on getters, setters and deletes share one connection and four prepared statements,
 * which are reset between uses. Salvage collects rows into Rows through a connection of its own,
 * then CopyIn writes them through the new store's insert statement. PlayerPrefs forwards to the
 * current runtime's store.
 */
#include "engine/prefs.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/runtime.h"

namespace engine {

namespace {
constexpr const char* kFileName = "prefs.db";
// SQLite finds these files by the database's name plus the suffix, so they have to be renamed
// along with it.
constexpr const char* kSideFiles[] = {"-wal", "-shm"};

std::filesystem::path WithSuffix(const std::filesystem::path& p, const char* suffix) {
  std::filesystem::path out = p;
  // Appends to the name itself: prefs.db and "-wal" give prefs.db-wal, where the / operator would
  // give a path inside prefs.db.
  out += suffix;
  return out;
}

// Takes the first free number, so earlier quarantined stores are not overwritten: with .corrupt-1
// present the next is .corrupt-2. symlink_status makes a dangling link count as taken.
std::filesystem::path QuarantineName(const std::filesystem::path& file) {
  for (int i = 1;; ++i) {
    std::filesystem::path p = WithSuffix(file, (".corrupt-" + std::to_string(i)).c_str());
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(p, ec))) return p;
  }
}

// Damage that no retry mends: the file is no store, or a journal beside it is no file.
bool IsDamage(int rc) { return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB; }

// Returns an empty string when nothing is wrong. An absent side file is normal; a directory or a
// symbolic link in its place is a fault, since links are not followed here.
std::string SideFileFault(const std::filesystem::path& file) {
  for (const char* side : kSideFiles) {
    std::error_code ec;
    auto st = std::filesystem::symlink_status(WithSuffix(file, side), ec);
    if (std::filesystem::exists(st) && !std::filesystem::is_regular_file(st)) {
      return WithSuffix(file, side).filename().string() + " is not a file";
    }
  }
  return {};
}

// A URI that opens the file as it lies on disk, ignoring its journals.
std::string ImmutableUri(const std::filesystem::path& file) {
  std::string uri = "file:";
  for (char c : std::filesystem::absolute(file).string()) {
    // These characters have a meaning in a URI and would cut or change the path, so "a?b" becomes
    // "a%3Fb". The buffer holds the percent sign, two hex digits and the terminator.
    if (c == '%' || c == '?' || c == '#') {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
      uri += buf;
    } else {
      uri += c;
    }
  }
  return uri + "?immutable=1";
}
}  // namespace

// Rows read from a store that may be damaged: whatever still reads.
struct PrefsStore::Rows {
  struct Row {
    std::string key;
    int type;
    // Owned by the enclosing Rows: made by sqlite3_value_dup and freed in its destructor, which is
    // why Rows cannot be copied.
    sqlite3_value* value;
  };
  std::vector<Row> rows;
  // The keys already collected, so the backward scan adds only rows the forward scan did not
  // reach.
  std::set<std::string, std::less<>> keys;
  Rows() = default;
  Rows(const Rows&) = delete;
  ~Rows() {
    for (Row& r : rows) sqlite3_value_free(r.value);
  }

  // Scans forward and then backward, so damage in the middle costs only the rows it holds.
  void ReadFrom(sqlite3* db) {
    // Say the fifth of ten rows cannot be read: the forward pass collects one to four and stops
    // with an error, the backward pass collects ten down to six and stops at the same place.
    for (const char* sql : {"SELECT key, type, value FROM prefs ORDER BY rowid",
                            "SELECT key, type, value FROM prefs ORDER BY rowid DESC"}) {
      sqlite3_stmt* s = nullptr;
      // Without a readable prefs table the backward query would fail too, so stop here.
      if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        return;
      }
      int rc;
      while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(s, 0);
        if (!k) continue;
        // Taking the length from SQLite instead of searching for a terminator keeps keys with
        // embedded zero bytes whole.
        std::string key(reinterpret_cast<const char*>(k), static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        if (keys.count(key)) continue;
        keys.insert(key);
        // The column's value lasts only until the next step, so a copy is taken.
        rows.push_back({std::move(key), sqlite3_column_int(s, 1), sqlite3_value_dup(sqlite3_column_value(s, 2))});
      }
      sqlite3_finalize(s);
      if (rc == SQLITE_DONE) return;  // read to the end: nothing more to find backward
    }
  }

  // The file as SQLite sees it with its journal, else the bare file.
  void ReadFile(const std::filesystem::path& file) {
    // The bare file is tried only when the first way yields no row at all, because it misses
    // changes that are still in the journal.
    for (bool bare : {false, true}) {
      sqlite3* db = nullptr;
      std::string name = bare ? ImmutableUri(file) : file.string();
      int flags = SQLITE_OPEN_READONLY | (bare ? SQLITE_OPEN_URI : 0);
      if (sqlite3_open_v2(name.c_str(), &db, flags, nullptr) == SQLITE_OK) ReadFrom(db);
      // SQLite usually hands out a connection even when opening fails, so it is closed in both
      // cases.
      sqlite3_close(db);
      if (!rows.empty()) return;
    }
  }
};

// A variable that is set but empty counts as unset. With neither one usable, the folder is
// relative to the working directory.
std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "tetherline";
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "tetherline";
  }
  return std::filesystem::path(".tetherline");
}

// With an empty dataDir, file_ stays empty, and that is what tells Open to use memory. A folder
// that cannot be made or is no directory throws PrefsError, without trying the memory fallback.
PrefsStore::PrefsStore(const std::filesystem::path& dataDir) {
  if (!dataDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (!ec && !std::filesystem::is_directory(dataDir, ec)) ec = std::make_error_code(std::errc::not_a_directory);
    if (ec) throw PrefsError("data folder " + dataDir.string() + " cannot be used: " + ec.message());
    file_ = dataDir / kFileName;
  }
  Open();
}

PrefsStore::~PrefsStore() { Close(); }

// Statements go before the connection, because sqlite3_close refuses while any is left. Clearing
// the pointers makes a second call harmless and lets TryOpen run again on the same object.
void PrefsStore::Close() {
  for (sqlite3_stmt* s : {get_, set_, has_, del_}) sqlite3_finalize(s);
  get_ = set_ = has_ = del_ = nullptr;
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

// Returns SQLITE_OK with the connection and all four statements ready, or an error code with
// everything closed again. Callers rely on the latter to try another name straight afterwards. db_
// must be closed on entry, as it is overwritten.
int PrefsStore::TryOpen(const std::string& name, std::string& error) {
  int rc = sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto failed = [&](const char* step, int code) {
    // The message and the extended code belong to the connection, so both are read before Close.
    error = std::string(step) + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
    if (db_) code = sqlite3_extended_errcode(db_);
    Close();
    // A failed step must not look like success, even if the connection reports no error.
    return code == SQLITE_OK ? SQLITE_ERROR : code;
  };
  if (rc != SQLITE_OK) return failed("open", rc);
  // Waits up to two seconds for another connection's lock instead of failing at once. Set before
  // the set-up statements so that they wait too.
  sqlite3_busy_timeout(db_, 2000);
  // The value column has no declared type, so SQLite keeps integers, reals and text as they were
  // bound.
  const char* setup =
      "PRAGMA journal_mode=WAL;"
      "PRAGMA synchronous=NORMAL;"
      "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);";
  if ((rc = sqlite3_exec(db_, setup, nullptr, nullptr, nullptr)) != SQLITE_OK) return failed("set-up", rc);
  // A store whose pages are damaged may still open: check it before use.
  sqlite3_stmt* check = nullptr;
  if ((rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr)) != SQLITE_OK) return failed("check", rc);
  rc = sqlite3_step(check);
  // A sound store answers with a single row, "ok"; otherwise the rows describe problems, and the
  // first is enough to decide.
  bool ok = rc == SQLITE_ROW && std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
  sqlite3_finalize(check);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return failed("check", rc);
  // Reported as SQLITE_CORRUPT so that IsDamage sends Open into the salvage path.
  if (!ok) {
    error = "integrity check failed";
    Close();
    return SQLITE_CORRUPT;
  }
  // Leaves its result in the outer rc, so the code of the first statement that fails reaches
  // failed below.
  auto prep = [&](const char* sql, sqlite3_stmt** out) {
    return (rc = sqlite3_prepare_v2(db_, sql, -1, out, nullptr)) == SQLITE_OK;
  };
  if (!prep("SELECT type, value FROM prefs WHERE key = ?1", &get_) ||
      !prep("INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
            "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
            &set_) ||
      !prep("SELECT 1 FROM prefs WHERE key = ?1", &has_) || !prep("DELETE FROM prefs WHERE key = ?1", &del_)) {
    return failed("prepare", rc);
  }
  return SQLITE_OK;
}

void PrefsStore::Tell(std::string text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  notice_ = std::move(text);
}

// Damage leads to a new file; other failures leave the file in place and use memory. TryOpen has
// closed its connection by the time either path reads the old file.
void PrefsStore::Open() {
  std::string error;
  if (file_.empty()) {
    if (TryOpen(":memory:", error) != SQLITE_OK) throw PrefsError("preference store: " + error);
    return;
  }
  // Checked before SQLite touches the store, since the error it would give for such a journal need
  // not be one IsDamage recognises.
  std::string sideFault = SideFileFault(file_);
  if (!sideFault.empty()) return SetAsideAndSalvage(sideFault);
  int rc = TryOpen(file_.string(), error);
  if (rc == SQLITE_OK) return;
  if (IsDamage(rc)) return SetAsideAndSalvage(error);
  // A full disk, a permission, a lock: the store itself may be sound. Keep it for the next start.
  Rows rows;
  rows.ReadFile(file_);
  PlayOnWithoutSaving(error, rows);
}

// Returns how many rows were stored. It uses set_ directly and not Write, so onWrite is not called
// for salvaged rows.
int PrefsStore::CopyIn(Rows& rows) {
  int kept = 0;
  sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
  for (Rows::Row& r : rows.rows) {
    // A statement that has been stepped takes new bindings only after a reset.
    sqlite3_reset(set_);
    sqlite3_bind_text(set_, 1, r.key.data(), static_cast<int>(r.key.size()), SQLITE_STATIC);
    sqlite3_bind_int(set_, 2, r.type);
    sqlite3_bind_value(set_, 3, r.value);
    // A row that cannot be stored is left out of the count and the rest go on.
    if (sqlite3_step(set_) == SQLITE_DONE) ++kept;
  }
  sqlite3_reset(set_);
  // Without the commit none of the rows is kept, so the count is zero whatever the loop reached.
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return 0;
  return kept;
}

void PrefsStore::SetAsideAndSalvage(const std::string& why) {
  Rows rows;
  // Must come before the renames: SQLite looks for the journal beside the file under its old name.
  rows.ReadFile(file_);
  std::filesystem::path aside = QuarantineName(file_);
  std::error_code ec;
  std::filesystem::rename(file_, aside, ec);
  // The journals follow the store, for example to prefs.db.corrupt-1-wal. Left behind, they would
  // lie beside the new store under the names it uses. After the first failed rename the rest are
  // skipped.
  for (const char* side : kSideFiles) {
    std::filesystem::path p = WithSuffix(file_, side);
    std::error_code sideEc;
    if (!ec && std::filesystem::exists(std::filesystem::symlink_status(p, sideEc))) {
      std::filesystem::rename(p, WithSuffix(aside, side), ec);
    }
  }
  if (ec) return PlayOnWithoutSaving("damaged (" + why + ") and cannot be moved aside: " + ec.message(), rows);
  quarantined_ = aside;
  std::string error;
  if (TryOpen(file_.string(), error) != SQLITE_OK) {
    return PlayOnWithoutSaving("damaged (" + why + "); moved it to " + aside.string() +
                                   " but cannot start a new one: " + error,
                               rows);
  }
  salvaged_ = CopyIn(rows);
  Tell("preference store " + file_.string() + " was damaged (" + why + "): kept " + std::to_string(salvaged_) +
       " value" + (salvaged_ == 1 ? "" : "s") + " in a new store and moved the old one to " + aside.string());
}

// The connection must be closed on entry. Setters still work and later reads see their values, but
// only for this run. If even a memory store cannot be opened, PrefsError ends the construction.
void PrefsStore::PlayOnWithoutSaving(const std::string& why, Rows& rows) {
  std::string error;
  if (TryOpen(":memory:", error) != SQLITE_OK) throw PrefsError("preference store: " + error);
  saving_ = false;
  int read = CopyIn(rows);
  Tell("preference store " + file_.string() + " cannot be used (" + why + "): playing on without saving, with " +
       std::to_string(read) + " value" + (read == 1 ? "" : "s") + " read from it; the file is left as it is");
}

void PrefsStore::ReportUnusable(std::string_view key, std::string_view value, std::string_view fallback) {
  // The value is part of the identity, so a different bad value under the same key is reported
  // again.
  std::string id = std::string(key) + '\n' + std::string(value);
  if (!reported_.insert(id).second) return;
  // The views need not end in a zero byte, so each is printed with its length.
  std::fprintf(stderr, "preference '%.*s' holds '%.*s', which the game cannot use: reading it as '%.*s'\n",
               static_cast<int>(key.size()), key.data(), static_cast<int>(value.size()), value.data(),
               static_cast<int>(fallback.size()), fallback.data());
}

void PrefsStore::Fail(const char* what) const {
  throw std::runtime_error(std::string("preference store ") + (file_.empty() ? std::string(":memory:") : file_.string()) + ": " +
                           what + ": " + sqlite3_errmsg(db_));
}

// Returns get_ standing on the row, or null if the key is absent or holds another type: GetInt on
// a key stored as a string yields the fallback. The caller reads column 1 and then resets get_;
// until then the bound key must stay alive, as it is not copied.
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
  // Ends the read. A statement left on its row would hold an old snapshot open and keep the WAL
  // journal from being fully checkpointed.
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
    // Copied out before the reset, which invalidates SQLite's pointer.
    v.assign(t ? reinterpret_cast<const char*>(t) : "", static_cast<size_t>(sqlite3_column_bytes(s, 1)));
  } else {
    v = fallback;
  }
  sqlite3_reset(get_);
  return v;
}

// type must name the alternative that value holds, or std::get throws; the three setters below
// pair them.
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
  // Reached only once the row is stored, so the listener does not hear of failed writes. Deletes
  // do not call it.
  if (onWrite) onWrite(key, value);
}

void PrefsStore::SetInt(std::string_view key, int value) { Write(key, kInt, value); }
void PrefsStore::SetFloat(std::string_view key, float value) {
  // Rejected before Write, so the key keeps its earlier value.
  if (!std::isfinite(value)) {
    throw std::invalid_argument("preference '" + std::string(key) + "': " + std::to_string(value) +
                                " is not a finite number");
  }
  Write(key, kFloat, value);
}
void PrefsStore::SetString(std::string_view key, std::string_view value) { Write(key, kString, std::string(value)); }

// Looks at the key alone, so it can be true while a getter of another type returns its fallback.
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
  // Deleting an absent key also ends in SQLITE_DONE and is no error.
  if (rc != SQLITE_DONE) Fail("delete");
}

void PrefsStore::DeleteAll() {
  owner_.Check("the preference store");
  // Empties the table but does not drop it, so the prepared statements stay usable.
  if (sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK) Fail("delete");
}

// Looked up on each call and not cached, so the calls below follow whichever runtime is current.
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
void PlayerPrefs::ReportUnusable(std::string_view k, std::string_view v, std::string_view d) {
  Store().ReportUnusable(k, v, d);
}

}  // namespace engine
