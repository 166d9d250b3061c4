#pragma once
// The engine's one random generator (xoshiro128**), seeded from --seed, so a
// run is repeatable.
#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 0) { reseed(seed); }
  void reseed(uint64_t seed);

  uint32_t next_u32();
  // [0, 1)
  float value() { return static_cast<float>(next_u32() >> 8) * (1.f / 16777216.f); }
  // [min, max_exclusive); min when the range is empty.
  int32_t range(int32_t min, int32_t max_exclusive);
  // [min, max]
  float range(float min, float max) { return min + (max - min) * value(); }

 private:
  uint32_t s_[4];
};

}  // namespace engine
