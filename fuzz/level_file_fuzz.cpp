// A level file from anywhere (the --level-file flag): parsing never crashes, hangs or leaks, and
// a refused file always says why on one line.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/levels/level_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto level = parseLevelFile(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
  if (!level) {
    const std::string message = level.error().message();
    if (level.error().what.empty() || message.find('\n') != std::string::npos) std::abort();
    return 0;
  }
  // What the parser lets through is what the scene builder relies on: every opponent has its
  // kind, and every field value is one of that kind's, inside its range.
  if (level->opponents.size() > kMaxOpponents) std::abort();
  for (const OpponentSpec& o : level->opponents) {
    if (!o.kind) std::abort();
    for (const OpponentSpec::FieldValue& f : o.fields)
      if (o.kind->field(f.field->name) != f.field || !(f.value >= f.field->lo && f.value <= f.field->hi))
        std::abort();
  }
  return 0;
}
