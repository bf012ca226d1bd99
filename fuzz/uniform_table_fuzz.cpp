// The locker's table (content/uniforms.json): parsing never crashes, and what it accepts keeps to
// the ranges the locker and the units rely on.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/meta/uniform_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto table = parseUniformTable(std::string(reinterpret_cast<const char*>(data), size), "uniforms.json");
  if (!table) {
    if (table.error().message().find('\n') != std::string::npos) std::abort();
    return 0;
  }
  for (const auto* list : {&table->tops, &table->bottoms})
    for (const UniformEntry& u : *list)
      if (u.itsCapacity < 0 || u.itsCapacity > 20 || u.price < 0 || u.price > 1'000'000) std::abort();
  return 0;
}
