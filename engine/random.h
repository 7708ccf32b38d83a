#pragma once
// The run's one seeded random source (xoshiro128**). Its mapping to ranges is
// our own, so a seed gives the same numbers on every standard library.
#include <cstdint>

#include "engine/math.h"

namespace engine {

class RandomSource {
 public:
  explicit RandomSource(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint32_t Next();
  // Integer in [min, max) ; returns min when the range is empty.
  int Range(int min, int maxExclusive);
  // Float in [min, max], both ends included.
  float Range(float min, float max);
  float Value();  // [0, 1], both ends included
  Vector3 InsideUnitSphere();

 private:
  uint32_t s_[4];
};

struct Random {
  static int Range(int min, int maxExclusive);
  static float Range(float min, float max);
  static float value();
  static Vector3 insideUnitSphere();
  static void InitState(uint64_t seed);
  static RandomSource& source();
};

}  // namespace engine
