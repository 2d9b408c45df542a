// The soak's only source of choices: a generator fixed by its seed (SplitMix64), the same numbers
// on every machine and with every standard library, so a seed replays its session exactly. Nothing
// the soak decides comes from the wall clock or from addresses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sandbox {

class SoakRandom {
 public:
  explicit SoakRandom(uint64_t seed) : m_state(seed) {}

  uint64_t Next() {
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 .. n - 1; 0 for n 0.
  uint32_t Below(uint32_t n) { return n == 0 ? 0 : static_cast<uint32_t>(Next() % n); }
  size_t Index(size_t n) { return n == 0 ? 0 : static_cast<size_t>(Next() % n); }
  // lo .. hi, both included.
  int Between(int lo, int hi) {
    return lo + static_cast<int>(Below(static_cast<uint32_t>(hi - lo) + 1u));
  }
  // True in percent out of 100 cases.
  bool Chance(int percent) { return static_cast<int>(Below(100)) < percent; }
  template <typename T>
  const T& Pick(const std::vector<T>& items) {
    return items[Index(items.size())];
  }

 private:
  uint64_t m_state;
};

}  // namespace sandbox
