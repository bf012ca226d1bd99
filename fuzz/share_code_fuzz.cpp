// A level or play code from anywhere (a link, a paste, --level-code, --play-code): reading one
// never crashes, hangs or leaks; a refused code always says why on one line; and a code that is
// taken codes back to one that reads the same. The first byte picks the reader and whether the
// rest is a code's text or the bytes inside one (packed here with a good checksum, so the fuzzer
// reaches the readers behind it rather than stopping at the checksum).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "engine/storage/packed_code.h"
#include "game/levels/level_code.h"
#include "game/levels/play_code.h"

namespace {

void refusedOnOneLine(const engine::Error& e) {
  if (e.what.empty() || e.message().find('\n') != std::string::npos) std::abort();
}

void level(const std::string& code) {
  engine::Result<LevelFile> lv = parseLevelCode(code, "fuzz");
  if (!lv) return refusedOnOneLine(lv.error());
  const std::string again = levelCode(*lv);
  engine::Result<LevelFile> back = parseLevelCode(again, "fuzz");
  if (!back || levelCode(*back) != again) std::abort();
}

void play(const std::string& code) {
  engine::Result<PlayCode> p = parsePlayCode(code, "fuzz");
  if (!p) return refusedOnOneLine(p.error());
  engine::Result<std::string> again = playCode(p->level, p->seed, p->script, p->bonuses);
  if (!again) std::abort();  // what was read can be written
  engine::Result<PlayCode> back = parsePlayCode(*again, "fuzz");
  if (!back || back->seed != p->seed || !(back->bonuses == p->bonuses) ||
      back->script.events().size() != p->script.events().size() ||
      levelCode(back->level) != levelCode(p->level))
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::setLogLevel(engine::LogLevel::Error);
  engine::setLogSink([](engine::LogLevel, std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 4) {
    case 0:
      level(rest);
      break;
    case 1:
      play(rest);
      break;
    case 2:
      level(engine::packCode(kLevelCodeTag, rest));
      break;
    default:
      play(engine::packCode(kPlayCodeTag, rest));
      break;
  }
  return 0;
}
