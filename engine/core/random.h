#pragma once
// Seeded random numbers; one seed drives a whole run (--seed).
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(uint32_t seed = 1) : gen_(seed) {}
  void seed(uint32_t s) { gen_.seed(s); }
  // Uniform float in the closed range [a, b]: both ends can come up.
  float range(float a, float b);
  // Uniform integer in [a, b) (exclusive top); a when b <= a.
  int range(int a, int b);
  float value() { return range(0.0f, 1.0f); }
  // The mapping behind range(float): bits 0 give a, bits 2^32-1 give b.
  static float mapBits(uint32_t bits, float a, float b);

  // The current world's generator.
  static float Range(float a, float b);
  static int Range(int a, int b);

 private:
  std::mt19937 gen_;
};

}  // namespace engine
