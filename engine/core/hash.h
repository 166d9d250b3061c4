#pragma once
// Hash64: a fast 64-bit hash, for cache keys and for checksums of cache files
// (disk_cache.h). Not cryptographic: it tells apart inputs that differ by
// accident (another scene, a damaged file), not ones made to collide.
//
// Values are fed one at a time; the same sequence of calls always gives the
// same value, on any run of the same build.
//
//   Hash64 h(0x6e61766d657368ull);  // a seed per use, so different uses never share keys
//   h.add(version);
//   h.add(1.5f);
//   h.add_bytes(data, size);
//   uint64_t key = h.value();
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace engine {

class Hash64 {
 public:
  explicit Hash64(uint64_t seed = 0) : h_(seed ^ kPrime5) {}

  void add(uint64_t v) {
    h_ ^= round(v);
    h_ = std::rotl(h_, 27) * kPrime1 + kPrime4;
  }
  void add(uint32_t v) { add(uint64_t{v}); }
  void add(int32_t v) { add(uint64_t{static_cast<uint32_t>(v)}); }
  void add(bool v) { add(uint64_t{v ? 1u : 0u}); }
  // By bit pattern: 0.f and -0.f differ, as a NaN differs from every number.
  void add(float v) { add(std::bit_cast<uint32_t>(v)); }

  // `size` bytes from `data`, then their count (so "ab" + "c" differs from "a" + "bc").
  void add_bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    size_t left = size;
    for (; left >= 8; left -= 8, p += 8) {
      uint64_t word;
      std::memcpy(&word, p, 8);
      add(word);
    }
    if (left > 0) {
      uint64_t tail = 0;
      std::memcpy(&tail, p, left);
      add(tail);
    }
    add(uint64_t{size});
  }

  uint64_t value() const {
    // Avalanche: every input bit reaches every output bit.
    uint64_t h = h_;
    h ^= h >> 33;
    h *= kPrime2;
    h ^= h >> 29;
    h *= kPrime3;
    h ^= h >> 32;
    return h;
  }

 private:
  static constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
  static constexpr uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;
  static constexpr uint64_t kPrime3 = 0x165667B19E3779F9ull;
  static constexpr uint64_t kPrime4 = 0x85EBCA77C2B2AE63ull;
  static constexpr uint64_t kPrime5 = 0x27D4EB2F165667C5ull;
  static uint64_t round(uint64_t v) { return std::rotl(v * kPrime2, 31) * kPrime1; }

  uint64_t h_;
};

}  // namespace engine
