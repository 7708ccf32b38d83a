/*
 * Records events in a SQLite table through one writer thread, which alone touches db_. Append and
 * Query only leave work in queues under mutex_ and signal wake_; Loop takes both queues at once,
 * writes the records in one transaction, announces progress on done_ and then runs the queries.
 * Flush waits on done_, comparing counters. After an error Fail closes the database, and from then
 * on records are refused and queries come back empty. Read stands apart and opens its own
 * connection.
 */
#include "services/event_store.h"

#include <sqlite3.h>

#include <future>
#include <system_error>

namespace services {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " time REAL NOT NULL,"
    " service TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " params TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS events_service_name ON events(service, name);";

// Every filter value is bound, never written into the statement.
constexpr const char* kSelect =
    "SELECT id, time, service, name, params FROM events"
    " WHERE (?1 IS NULL OR service = ?1) AND (?2 IS NULL OR name = ?2) AND (?3 IS NULL OR time >= ?3)"
    " ORDER BY id";

std::string ColumnText(sqlite3_stmt* st, int col) {
  const unsigned char* t = sqlite3_column_text(st, col);
  return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(st, col)) : std::string();
}

// An unset value is bound as NULL, which makes its IS NULL test in kSelect true and so switches
// that condition off.
void BindText(sqlite3_stmt* st, int i, const std::optional<std::string>& v) {
  if (v) {
    sqlite3_bind_text(st, i, v->data(), static_cast<int>(v->size()), SQLITE_TRANSIENT);
  } else {
    sqlite3_bind_null(st, i);
  }
}

// The records of an open store that pass the filter; throws with SQLite's message.
std::vector<EventRecord> Select(sqlite3* db, const EventFilter& f) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, kSelect, -1, &st, nullptr) != SQLITE_OK) throw EventStoreError(sqlite3_errmsg(db));
  BindText(st, 1, f.service);
  BindText(st, 2, f.name);
  if (f.since) {
    sqlite3_bind_double(st, 3, *f.since);
  } else {
    sqlite3_bind_null(st, 3);
  }
  std::vector<EventRecord> out;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    out.push_back(EventRecord{sqlite3_column_int64(st, 0), sqlite3_column_double(st, 1), ColumnText(st, 2), ColumnText(st, 3),
                              ColumnText(st, 4)});
  }
  std::string error = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db);
  sqlite3_finalize(st);
  if (!error.empty()) throw EventStoreError(error);
  return out;
}

}  // namespace

EventStore::EventStore(const std::filesystem::path& dataDir, size_t capacity)
    : file_(dataDir.empty() ? std::filesystem::path() : dataDir / kFileName), capacity_(capacity) {
  thread_ = std::thread([this] { Loop(); });
}

EventStore::~EventStore() {
  {
    std::lock_guard lock(mutex_);
    // Setting stop_ under the lock keeps the writer from missing it between testing its condition
    // and going to sleep.
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

bool EventStore::Append(EventRecord record) {
  {
    std::lock_guard lock(mutex_);
    // Only records still waiting count towards capacity_: with 4096 waiting at the default, the
    // next one is dropped, until the writer swaps the queue out.
    if (failed_ || stop_ || queue_.size() >= capacity_) {
      ++dropped_;
      return false;
    }
    queue_.push_back(std::move(record));
    ++appended_;
  }
  wake_.notify_one();
  return true;
}

void EventStore::Flush() {
  std::unique_lock lock(mutex_);
  // The target is fixed at the call, so later appends do not prolong the wait: with 10 accepted
  // and 7 settled, it returns once settled_ reaches 10. Records lost to an error are settled too,
  // so a failed store does not block it.
  uint64_t target = appended_;
  done_.wait(lock, [&] { return opened_ && settled_ >= target; });
}

std::vector<EventRecord> EventStore::Query(const EventFilter& filter) {
  std::promise<std::vector<EventRecord>> answer;
  auto result = answer.get_future();
  {
    std::lock_guard lock(mutex_);
    // Capturing filter and answer by reference works because result.get() below holds this frame
    // until the job has run; it also rethrows a read error in the calling thread.
    queries_.push_back([this, &filter, &answer] {
      try {
        answer.set_value(db_ ? Select(db_, filter) : std::vector<EventRecord>{});
      } catch (const EventStoreError&) {
        answer.set_exception(std::current_exception());
      }
    });
  }
  wake_.notify_one();
  return result.get();
}

std::string EventStore::error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

void EventStore::Fail(const std::string& what) {
  std::string where = file_.empty() ? "the in-memory event store" : "event store " + file_.string();
  if (db_) {
    sqlite3_close(db_);
    db_ = nullptr;
  }
  std::lock_guard lock(mutex_);
  failed_ = true;
  error_ = where + ": " + what + "; nothing more is recorded this run";
}

void EventStore::Open() {
  std::string name = ":memory:";
  if (!file_.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    if (ec) return Fail("the data folder cannot be made: " + ec.message());
    name = file_.string();
  }
  if (sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    // SQLite usually returns a handle even when opening fails; the message is read from it here
    // and Fail closes it.
    std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    return Fail("cannot be opened: " + why);
  }
  sqlite3_busy_timeout(db_, 2000);
  char* message = nullptr;
  if (sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, &message) != SQLITE_OK ||
      sqlite3_exec(db_, kSchema, nullptr, nullptr, &message) != SQLITE_OK) {
    std::string why = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    return Fail("cannot be used: " + why);
  }
}

void EventStore::WriteBatch(std::deque<EventRecord>& batch) {
  if (!db_) return;
  sqlite3_stmt* st = nullptr;
  auto fail = [&](const char* step) {
    // The order matters: the message is copied before ROLLBACK can overwrite it, and the statement
    // is finalized before Fail, because sqlite3_close refuses a connection with unfinalized
    // statements.
    std::string why = sqlite3_errmsg(db_);
    if (st) sqlite3_finalize(st);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    Fail(std::string(step) + " failed: " + why);
  };
  if (sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("starting a write");
  if (sqlite3_prepare_v2(db_, "INSERT INTO events(time, service, name, params) VALUES (?, ?, ?, ?)", -1, &st, nullptr) !=
      SQLITE_OK) {
    return fail("preparing a write");
  }
  for (const EventRecord& r : batch) {
    sqlite3_bind_double(st, 1, r.time);
    sqlite3_bind_text(st, 2, r.service.data(), static_cast<int>(r.service.size()), SQLITE_STATIC);
    sqlite3_bind_text(st, 3, r.name.data(), static_cast<int>(r.name.size()), SQLITE_STATIC);
    sqlite3_bind_text(st, 4, r.params.data(), static_cast<int>(r.params.size()), SQLITE_STATIC);
    if (sqlite3_step(st) != SQLITE_DONE) return fail("writing an event");
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  // Cleared so that a failing COMMIT does not finalize the statement twice.
  st = nullptr;
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("committing events");
}

void EventStore::Loop() {
  Open();
  {
    std::lock_guard lock(mutex_);
    // Set even when opening failed, or Flush would wait for ever.
    opened_ = true;
  }
  done_.notify_all();
  for (;;) {
    std::deque<EventRecord> batch;
    std::deque<std::function<void()>> queries;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stop_ || !queue_.empty() || !queries_.empty(); });
      batch.swap(queue_);
      queries.swap(queries_);
      // Leaves only with both queues empty, so work queued before the stop is still taken up.
      if (batch.empty() && queries.empty() && stop_) break;
    }
    // Written before the queries run, so while the store works a query sees the records accepted
    // before it.
    WriteBatch(batch);
    {
      std::lock_guard lock(mutex_);
      settled_ += batch.size();
    }
    done_.notify_all();
    for (auto& q : queries) q();
  }
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

std::vector<EventRecord> EventStore::Read(const std::filesystem::path& file, const EventFilter& filter) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) throw EventStoreError("no event store at " + file.string());
  sqlite3* db = nullptr;
  std::string uri = file.string();
  int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  try {
    // Failures to open and to read meet in the catch, which closes the connection; Select has
    // finalized its statement by then, and closing a null handle does nothing.
    if (rc != SQLITE_OK) throw EventStoreError(db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_busy_timeout(db, 2000);
    auto out = Select(db, filter);
    sqlite3_close(db);
    return out;
  } catch (const EventStoreError& e) {
    sqlite3_close(db);
    throw EventStoreError("event store " + file.string() + ": " + e.what());
  }
}

}  // namespace services
