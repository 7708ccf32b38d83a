// The threading rules: a runtime belongs to the thread that made it, game
// state kept per runtime is that runtime's own, and other threads that need
// preferences open their own store.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/per_runtime.h"
#include "engine/prefs.h"
#include "engine/runtime.h"
#include "engine/trace.h"
#include "tests/support/files.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
struct CounterTag {};
PerRuntime<int, CounterTag> counter{-1};

struct Marker : Component {};
RuntimeInstance<Marker> markerInstance;

// Runs f on a thread of its own and hands back what it threw, if anything.
std::exception_ptr OnAnotherThread(const std::function<void()>& f) {
  std::exception_ptr thrown;
  std::thread([&] {
    try {
      f();
    } catch (...) {
      thrown = std::current_exception();
    }
  }).join();
  return thrown;
}

[[maybe_unused]] bool ThrowsWrongThread(const std::function<void()>& f) {
  std::exception_ptr e = OnAnotherThread(f);
  if (!e) return false;
  try {
    std::rethrow_exception(e);
  } catch (const WrongThreadError&) {
    return true;
  } catch (...) {
    return false;
  }
}
}  // namespace

TEST(Threads, EachThreadSeesOnlyTheRuntimesItMade) {
  Runtime main;
  Runtime* seen = nullptr;
  bool hadOne = true;
  std::exception_ptr e = OnAnotherThread([&] {
    hadOne = Runtime::HasCurrent();
    EXPECT_THROW(Runtime::Current(), std::logic_error);
    Runtime own;
    seen = &Runtime::Current();
    EXPECT_EQ(seen, &own);
  });
  EXPECT_FALSE(e);
  EXPECT_FALSE(hadOne);
  EXPECT_NE(seen, &main);
  EXPECT_EQ(&Runtime::Current(), &main);
}

TEST(Threads, StateKeptPerRuntimeIsEachRuntimesOwn) {
  EXPECT_EQ(counter.get(), -1) << "no runtime: the initial value";
  EXPECT_THROW(counter = 1, std::logic_error);

  auto a = std::make_unique<Runtime>();
  counter = 5;
  Marker& m = a->CreateObject("marker").AddComponent<Marker>();
  markerInstance = m.ref<Marker>();
  EXPECT_EQ(markerInstance.get(), &m);

  std::exception_ptr e = OnAnotherThread([] {
    Runtime other;
    EXPECT_EQ(counter.get(), -1);
    EXPECT_FALSE(markerInstance);
    counter = 9;
    EXPECT_EQ(counter.get(), 9);
  });
  EXPECT_FALSE(e);
  EXPECT_EQ(counter.get(), 5);
  EXPECT_EQ(markerInstance.get(), &m);

  // A second runtime on the same thread is current once made, yet a scene
  // load or a frame of the first sees the first one's state.
  int seenInScene = 0;
  a->RegisterScene(0, [&](Runtime&) { seenInScene = counter.get(); });
  {
    Runtime b;
    EXPECT_EQ(counter.get(), -1);
    EXPECT_FALSE(markerInstance);
    a->LoadSceneNow(0);
    EXPECT_EQ(seenInScene, 5);
    EXPECT_EQ(&Runtime::Current(), &b);
  }
  EXPECT_EQ(&Runtime::Current(), a.get());

  // Runtimes may end out of order: the survivor becomes current again.
  auto c = std::make_unique<Runtime>();
  a.reset();
  EXPECT_EQ(&Runtime::Current(), c.get());
  c.reset();
  EXPECT_FALSE(Runtime::HasCurrent());
  Runtime fresh;
  EXPECT_EQ(counter.get(), -1) << "a new runtime starts from the initial value";
}

TEST(Threads, DebugBuildsRefuseARuntimeUsedOffItsMainThread) {
#ifdef NDEBUG
  GTEST_SKIP() << "release builds do not check the thread";
#else
  Runtime rt;
  rt.RegisterScene(0, [](Runtime&) {});
  EXPECT_TRUE(rt.OnMainThread());
  EXPECT_TRUE(ThrowsWrongThread([&] { rt.Frame(0.02f); }));
  EXPECT_TRUE(ThrowsWrongThread([&] { rt.LoadScene(0); }));
  EXPECT_TRUE(ThrowsWrongThread([&] { rt.LoadSceneNow(0); }));
  EXPECT_TRUE(ThrowsWrongThread([&] { rt.CreateObject("stray"); }));
  EXPECT_TRUE(ThrowsWrongThread([&] { rt.prefs(); }));
  PrefsStore& store = rt.prefs();
  EXPECT_TRUE(ThrowsWrongThread([&] { store.SetInt("LevelNumber", 3); }));
  EXPECT_TRUE(ThrowsWrongThread([&] { store.GetInt("LevelNumber"); }));
  EXPECT_FALSE(OnAnotherThread([&] { EXPECT_FALSE(rt.OnMainThread()); }));
  // Nothing was changed by the refused calls.
  EXPECT_EQ(rt.objectCount(), 0u);
  EXPECT_FALSE(store.HasKey("LevelNumber"));
  rt.Frame(0.02f);
  EXPECT_EQ(rt.time().frameCount, 1);
#endif
}

TEST(Threads, AStoreOpenedOnAnotherThreadWritesBesideTheMainOne) {
  TempDir tmp("two-writers");
  fs::path dir = tmp / "data";
  constexpr int kWrites = 300;
  PrefsStore main(dir);
  std::exception_ptr e;
  std::thread worker([&] {
    try {
      PrefsStore own(dir);  // its own connection and statements
      for (int i = 0; i < kWrites; ++i) own.SetInt("worker " + std::to_string(i), i);
    } catch (...) {
      e = std::current_exception();
    }
  });
  for (int i = 0; i < kWrites; ++i) main.SetString("main " + std::to_string(i), std::to_string(i));
  worker.join();
  ASSERT_FALSE(e);
  PrefsStore reopened(dir);
  for (int i = 0; i < kWrites; ++i) {
    ASSERT_EQ(reopened.GetInt("worker " + std::to_string(i), -1), i);
    ASSERT_EQ(reopened.GetString("main " + std::to_string(i)), std::to_string(i));
    ASSERT_EQ(main.GetInt("worker " + std::to_string(i), -1), i) << "the main store sees the other's writes";
  }
}

TEST(Threads, EachRuntimeTracesIntoItsOwnSink) {
  constexpr int kLines = 2000;
  auto traced = [](int id) {
    Runtime rt;
    std::vector<std::string> lines;
    Trace::SetSink([&](const std::string& l) { lines.push_back(l); });
    for (int i = 0; i < kLines; ++i) {
      rt.Frame(0.01f);
      Trace::Emit("tick", {{"runtime", id}, {"i", i}});
    }
    return lines;
  };
  std::vector<std::string> a, b;
  std::thread ta([&] { a = traced(1); });
  std::thread tb([&] { b = traced(2); });
  ta.join();
  tb.join();
  ASSERT_EQ(a.size(), size_t(kLines));
  ASSERT_EQ(b.size(), size_t(kLines));
  EXPECT_EQ(a, traced(1));
  EXPECT_EQ(b, traced(2));
  EXPECT_NE(a.front().find("\"runtime\":1"), std::string::npos) << a.front();
  EXPECT_NE(b.back().find("\"runtime\":2"), std::string::npos) << b.back();
  // A thread without a runtime has the trace off.
  EXPECT_FALSE(Trace::On());
  Trace::Emit("nowhere");
}
