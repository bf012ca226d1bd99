// A level file from anywhere (the --level-file flag): parsing never crashes, hangs or leaks, and
// a refused file always says why on one line.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/scenes/level_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto level = parseLevelFile(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json", &error);
  if (!level && (error.empty() || error.find('\n') != std::string::npos)) std::abort();
  return 0;
}
