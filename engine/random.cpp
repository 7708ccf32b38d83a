/*
 * Produces repeatable random numbers: Seed fills four state words, Next steps them, and integers,
 * floats and sphere points are all built from Next. The static Random functions forward to the
 * current runtime's source, so draws made through them share one sequence and an extra draw shifts
 * those after it.
 */
#include "engine/random.h"

#include "engine/runtime.h"

namespace engine {

void RandomSource::Seed(uint64_t seed) {
  // splitmix64 spreads the seed over the state.
  uint64_t z = seed;
  for (int i = 0; i < 4; i += 2) {
    z += 0x9e3779b97f4a7c15ull;
    uint64_t x = z;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    x ^= x >> 31;
    s_[i] = static_cast<uint32_t>(x);
    s_[i + 1] = static_cast<uint32_t>(x >> 32);
  }
  // An all-zero state would only ever step to itself and return zeros.
  if (!(s_[0] | s_[1] | s_[2] | s_[3])) s_[0] = 1;
}

uint32_t RandomSource::Next() {
  auto rotl = [](uint32_t x, int k) { return (x << k) | (x >> (32 - k)); };
  uint32_t result = rotl(s_[1] * 5, 7) * 9;
  uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 11);
  return result;
}

int RandomSource::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  // The high half of the 64-bit product scales the draw: 0x80000000 with span 10 gives 5.
  return static_cast<int>(min + static_cast<int64_t>((static_cast<uint64_t>(Next()) * span) >> 32));
}

float RandomSource::Value() { return static_cast<float>(Next() / 4294967295.0); }

float RandomSource::Range(float min, float max) { return min + (max - min) * Value(); }

Vector3 RandomSource::InsideUnitSphere() {
  while (true) {
    // Braces evaluate left to right, so x, y and z take their draws in a fixed order.
    Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

int Random::Range(int min, int maxExclusive) { return source().Range(min, maxExclusive); }
float Random::Range(float min, float max) { return source().Range(min, max); }
float Random::value() { return source().Value(); }
Vector3 Random::insideUnitSphere() { return source().InsideUnitSphere(); }
void Random::InitState(uint64_t seed) { source().Seed(seed); }
RandomSource& Random::source() { return Runtime::Current().random(); }

}  // namespace engine
