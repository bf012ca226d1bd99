// A save file with any bytes in it (a damaged disk, another program's file): opening the store
// never crashes, and the store it gives can always be read and written.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/storage/storage.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::setLogLevel(engine::LogLevel::Error);
  engine::setLogSink([](engine::LogLevel, std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path dir = fs::temp_directory_path() / ("orcpass-fuzz-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    std::ofstream f(dir / "orcpass.sqlite", std::ios::binary);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  {
    engine::Storage store(dir);
    (void)store.loadInt("GoldAmount");
    (void)store.loadBool("u_1");
    (void)store.settingInt("KeySound", 1);
    (void)store.topScores("board");
    (void)store.loadText("BestPlay_Lv01");
    store.saveInt("GoldAmount", 12);
    if (store.loadInt("GoldAmount") != 12) std::abort();
    if (!store.saveText("BestPlay_Lv01", "P1.x") || store.loadText("BestPlay_Lv01") != "P1.x") std::abort();
  }
  fs::remove_all(dir);
  return 0;
}
