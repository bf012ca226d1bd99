#pragma once
// scripts/bench --short (run by scripts/test) sets ORC_BENCH_SHORT: a bench then does the least
// work that still runs every case, to prove it runs; its times mean nothing then.
#include <cstdlib>

namespace bench_short {
inline bool on() {
  const char* v = std::getenv("ORC_BENCH_SHORT");
  return v && *v && *v != '0';
}
}  // namespace bench_short
