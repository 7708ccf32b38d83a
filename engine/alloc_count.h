#pragma once
// Counts every operator new made on the calling thread, so tests and
// benchmarks can show that steady frames allocate nothing. The count is per
// thread: runtimes on other threads do not disturb a measurement.
namespace engine {

long AllocationsOnThisThread();

}  // namespace engine
