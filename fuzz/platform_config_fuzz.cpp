// The platform identifiers (content/config/platform.json): parsing never crashes, and an accepted
// store address is always a plain web address.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/platform/platform.h"
#include "game/services/platform_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto config = parsePlatformConfig(std::string(reinterpret_cast<const char*>(data), size), "platform.json");
  if (!config) {
    if (config.error().message().find('\n') != std::string::npos) std::abort();
    return 0;
  }
  if (!engine::isSafeWebAddress(config->storeUrl + config->bundleId)) std::abort();
  return 0;
}
