/*
 * Checks a store that takes event records from any number of threads, queues them, and lets a
 * writer put them into an SQLite file. Append says whether a record was accepted, and a record
 * refused by a full queue is counted in dropped(). Flush comes before a query that must see
 * earlier appends, and destroying the store also writes what is queued. Read opens a file by its
 * path without a store, and throws where a live store would keep its fault in error().
 */
#include "services/event_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/files.h"

namespace {

using services::EventFilter;
using services::EventRecord;
using services::EventStore;
namespace fs = std::filesystem;

EventRecord Rec(std::string service, std::string name, double time, std::string params = "{}") {
  return EventRecord{0, time, std::move(service), std::move(name), std::move(params)};
}

TEST(EventStore, RecordsFromManyThreadsAreAllWrittenAndEachThreadsStayInOrder) {
  EventStore store({});
  constexpr int kThreads = 4, kEach = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&store, t] {
      // Each thread has its own service name and puts its counter in params, so its order can be
      // checked however the threads interleave. In all 4 * 200 = 800 records go in.
      for (int i = 0; i < kEach; ++i) store.Append(Rec("s" + std::to_string(t), "e", i, std::to_string(i)));
    });
  }
  for (auto& t : threads) t.join();
  store.Flush();
  auto all = store.Query({});
  ASSERT_EQ(all.size(), size_t{kThreads * kEach});
  EXPECT_EQ(store.dropped(), 0u);
  for (int t = 0; t < kThreads; ++t) {
    auto mine = store.Query(EventFilter{"s" + std::to_string(t), {}, {}});
    ASSERT_EQ(mine.size(), size_t{kEach});
    for (int i = 0; i < kEach; ++i) EXPECT_EQ(mine[i].params, std::to_string(i));
  }
}

TEST(EventStore, FiltersBindTheirValuesAndTheFileOutlivesTheStore) {
  TempDir dir("events");
  {
    EventStore store(dir.path());
    store.Append(Rec("analytics", "Level_Finished", 100, R"({"Complete":4})"));
    store.Append(Rec("game-analytics", "progression", 101));
    store.Append(Rec("analytics", "ad_impression", 102));
    store.Append(Rec("x' OR '1'='1", "n", 103));
  }  // written on the way out
  fs::path file = dir.path() / EventStore::kFileName;
  // The filter fields are service, name and earliest time, and an unset one matches everything.
  // The time bound is inclusive: 102 keeps the records at 102 and 103, while 101.5 with
  // "analytics" keeps just the one at 102. The quoted services must match as plain text, so one
  // finds nothing and the other finds the record stored under that very name.
  struct Case {
    EventFilter filter;
    std::vector<std::string> names;
  } cases[] = {
      {{}, {"Level_Finished", "progression", "ad_impression", "n"}},
      {{"analytics", {}, {}}, {"Level_Finished", "ad_impression"}},
      {{{}, "progression", {}}, {"progression"}},
      {{"analytics", {}, 101.5}, {"ad_impression"}},
      {{{}, {}, 102}, {"ad_impression", "n"}},
      {{"analytics' OR '1'='1", {}, {}}, {}},
      {{"x' OR '1'='1", {}, {}}, {"n"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names;
    for (const EventRecord& r : EventStore::Read(file, c.filter)) names.push_back(r.name);
    EXPECT_EQ(names, c.names) << c.filter.service.value_or("*") << " " << c.filter.name.value_or("*");
  }
  auto first = EventStore::Read(file, EventFilter{{}, "Level_Finished", {}});
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].service, "analytics");
  EXPECT_EQ(first[0].params, R"({"Complete":4})");
  EXPECT_DOUBLE_EQ(first[0].time, 100);
}

TEST(EventStore, AFullQueueDropsRecordsInsteadOfWaitingForTheDisk) {
  TempDir dir("events");
  // Room for 8 queued records, far fewer than the 40 appended below.
  EventStore store(dir.path(), 8);
  store.Append(Rec("s", "opened", 0));
  store.Flush();  // the writer has made the file
  sqlite3* blocker = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path() / EventStore::kFileName).c_str(), &blocker), SQLITE_OK);
  // BEGIN IMMEDIATE takes SQLite's write lock at once, so the store's writer cannot commit until
  // the COMMIT below.
  ASSERT_EQ(sqlite3_exec(blocker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);  // the disk "stalls"
  int accepted = 0;
  for (int i = 0; i < 40; ++i) accepted += store.Append(Rec("s", "e", i));
  EXPECT_GT(store.dropped(), 0u);
  // How many get in depends on what the writer had already taken from the queue, so the test
  // checks the sum and not the split.
  EXPECT_EQ(accepted + static_cast<int>(store.dropped()), 40);
  sqlite3_exec(blocker, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(blocker);
  store.Flush();
  // Every accepted record must reach the file once the lock is gone. The name filter leaves out
  // the earlier "opened" record.
  EXPECT_EQ(store.Query(EventFilter{{}, "e", {}}).size(), static_cast<size_t>(accepted));
  EXPECT_EQ(store.error(), "");
}

TEST(EventStore, AFileThatIsNoStoreIsReportedAndLeftAsItWas) {
  TempDir dir("events");
  fs::create_directories(dir.path());
  fs::path file = dir.path() / EventStore::kFileName;
  const std::string junk(4096, 'x');
  std::ofstream(file, std::ios::binary) << junk;
  {
    EventStore store(dir.path());
    // Lets the writer try the file first, so that the Append after it is refused because of the
    // known fault.
    store.Flush();
    EXPECT_FALSE(store.Append(Rec("s", "e", 1)));
    store.Flush();
    EXPECT_NE(store.error().find(file.string()), std::string::npos) << store.error();
    EXPECT_TRUE(store.Query({}).empty());
  }
  std::ifstream in(file, std::ios::binary);
  std::stringstream kept;
  kept << in.rdbuf();
  EXPECT_EQ(kept.str(), junk);
  try {
    EventStore::Read(file, {});
    FAIL() << "read a file that is no store";
  } catch (const services::EventStoreError& e) {
    EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
  }
  // A path with no file throws as well, rather than reading as an empty store.
  EXPECT_THROW(EventStore::Read(dir.path() / "missing.db", {}), services::EventStoreError);
}

}  // namespace
