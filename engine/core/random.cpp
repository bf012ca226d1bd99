#include "engine/core/random.h"

#include "engine/core/world.h"

namespace engine {

float Random::mapBits(uint32_t bits, float a, float b) {
  // 32 random bits over 2^32 - 1 so that both ends are reachable.
  double u = static_cast<double>(bits) / 4294967295.0;
  return static_cast<float>(a + (static_cast<double>(b) - a) * u);
}

float Random::range(float a, float b) { return mapBits(gen_(), a, b); }

int Random::range(int a, int b) {
  if (b <= a) return a;
  uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
  // Rejection sampling keeps it uniform for spans that do not divide 2^32.
  uint32_t limit = UINT32_MAX - (UINT32_MAX % span);
  uint32_t bits;
  do bits = gen_();
  while (bits >= limit);
  return a + static_cast<int>(bits % span);
}

float Random::Range(float a, float b) { return World::current().random().range(a, b); }
int Random::Range(int a, int b) { return World::current().random().range(a, b); }

}  // namespace engine
