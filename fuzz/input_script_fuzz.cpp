// An input script from anywhere (the --script flag): parsing never crashes, hangs or leaks, and a
// refused script always says why on one line.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/app/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto script =
      engine::InputScript::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.script");
  if (!script) {
    const std::string message = script.error().message();
    if (script.error().what.empty() || message.find('\n') != std::string::npos) std::abort();
  }
  return 0;
}
