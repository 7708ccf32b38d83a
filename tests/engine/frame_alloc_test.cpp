// Steady-state frames must not allocate: count every operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/runtime.h"

static std::atomic<long> g_allocations{0};

// Every plain form is replaced together, so news and deletes always pair up.
static void* Counted(std::size_t n) noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* operator new(std::size_t n) {
  if (void* p = Counted(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = Counted(n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Counted(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Counted(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

using namespace engine;

namespace {
struct Busy : Component {
  float t = 0;
  void Update() override { t += Time::deltaTime(); }
  void FixedUpdate() override { transform().localPosition.x += 0.01f; }
  void LateUpdate() override { transform().localRotation = Quaternion::Euler(0, 0, t); }
};
Task Ticker(int* n) {
  WaitForSeconds w(0.05f);
  while (true) {
    co_await w;
    ++*n;
  }
}
}  // namespace

TEST(FrameLoop, SteadyStateFramesAllocateNothing) {
  Runtime rt;
  int ticks = 0;
  for (int i = 0; i < 1000; ++i) {
    GameObject& go = rt.CreateObject("o");
    auto& b = go.AddComponent<Busy>();
    if (i % 100 == 0) b.StartCoroutine(Ticker(&ticks));
  }
  rt.RunFrames(5, 1.0f / 60);  // starts, first waits
  long before = g_allocations.load();
  ASSERT_GT(before, 1000) << "the counter sees the set-up allocations";
  rt.RunFrames(120, 1.0f / 60);
  EXPECT_EQ(g_allocations.load() - before, 0);
  EXPECT_GT(ticks, 100) << "the tasks did run";
}
