/*
 * Replaces the global operator new and delete with malloc and free, and adds one to a thread-local
 * counter on each request, which AllocationsOnThisThread reads. Deletes leave the counter alone,
 * so a caller measures a stretch of code by the difference of two reads.
 */
#include "engine/alloc_count.h"

#include <cstdlib>
#include <new>

namespace {
thread_local long tAllocations = 0;

void* Counted(std::size_t n) noexcept {
  ++tAllocations;
  // malloc(0) may return null, which the throwing forms would take for a failure.
  return std::malloc(n ? n : 1);
}
}  // namespace

long engine::AllocationsOnThisThread() { return tAllocations; }

// Every plain form is replaced together, so news and deletes always pair up.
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
