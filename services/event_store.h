#pragma once
// The local event store: every call the analytics stand-ins receive, one row
// each (service, event name, parameters as JSON text, time in seconds since
// the epoch), in events.db in the data folder, where a developer can query it
// (`tetherline events`).
//
// Appending never waits for the disk: a record goes into a bounded queue and
// a writer thread of the store's own, on a connection of its own, writes what
// has queued in one transaction. When the queue is full the record is dropped
// and counted, so a stalled disk cannot hold up a frame. Writing never meets
// the preference store's connection; the WAL journal lets readers look in
// while it writes.
//
// A store that cannot be opened or written (not a database, no permission, a
// full disk) is left untouched: the run goes on, recording nothing more, and
// error() says what happened, naming the file.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

struct sqlite3;

namespace services {

struct EventRecord {
  int64_t id = 0;  // order of writing; 0 before the record is stored
  double time = 0;  // seconds since the epoch
  std::string service;
  std::string name;
  std::string params;  // JSON text
};

// What a query keeps: each set field must match (time: at or after since).
struct EventFilter {
  std::optional<std::string> service;
  std::optional<std::string> name;
  std::optional<double> since;
};

struct EventStoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class EventStore {
 public:
  static constexpr const char* kFileName = "events.db";
  static constexpr size_t kDefaultCapacity = 4096;

  // An empty folder keeps the store in memory (tests). The folder is made if missing.
  explicit EventStore(const std::filesystem::path& dataDir, size_t capacity = kDefaultCapacity);
  ~EventStore();  // writes what is queued, then stops the writer
  EventStore(const EventStore&) = delete;
  EventStore& operator=(const EventStore&) = delete;

  // Any thread; never waits on the writer. False when the record was dropped
  // (the queue is full or the store is not writable).
  bool Append(EventRecord record);
  // Any thread: returns once the store is open and every record appended
  // before the call is written.
  void Flush();
  // Any thread: the stored records that pass the filter, oldest first, read
  // on the writer's connection after what is queued has been written.
  std::vector<EventRecord> Query(const EventFilter& filter);

  uint64_t dropped() const { return dropped_; }
  // Lock-free, for a check once a frame.
  bool failed() const { return failed_; }
  // Empty while the store works; otherwise what went wrong, naming the file.
  std::string error() const;
  const std::filesystem::path& file() const { return file_; }

  // Reads a store file on a read-only connection of the caller's own
  // (the events verb). Throws EventStoreError naming the file and the fault.
  static std::vector<EventRecord> Read(const std::filesystem::path& file, const EventFilter& filter);

 private:
  void Loop();
  void Open();
  void WriteBatch(std::deque<EventRecord>& batch);
  void Fail(const std::string& what);

  std::filesystem::path file_;
  size_t capacity_;
  sqlite3* db_ = nullptr;  // the writer thread's only

  mutable std::mutex mutex_;  // guards what follows
  std::condition_variable wake_;
  std::condition_variable done_;
  std::deque<EventRecord> queue_;
  std::deque<std::function<void()>> queries_;
  uint64_t appended_ = 0;  // records accepted so far
  uint64_t settled_ = 0;  // records written (or lost to an error) so far
  std::atomic<uint64_t> dropped_{0};
  bool opened_ = false;  // the writer has opened the store (or failed to)
  std::atomic<bool> failed_{false};
  std::string error_;
  bool stop_ = false;
  std::thread thread_;  // last: starts once the state above exists
};

}  // namespace services
