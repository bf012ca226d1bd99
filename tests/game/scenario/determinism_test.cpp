// Same level, seed, script and frame time: the same play, event for event, byte for byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/app/game_app.h"
#include "game/app/game_options.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct RunResult {
  int exitCode = -1;
  std::string events;
};

RunResult runOnce(const fs::path& dir, const std::string& tag, uint32_t seed) {
  GameOptions o;
  o.headless = true;
  o.level = 1;
  o.startHome = false;
  o.seed = seed;
  o.frames = 600;
  o.script = (dir / "play.txt").string();
  o.events = (dir / (tag + ".jsonl")).string();
  o.dataDir = (dir / ("data-" + tag)).string();
  std::FILE* sink = std::fopen("/dev/null", "w");
  RunResult r;
  r.exitCode = runGame(o, sink, sink);
  std::fclose(sink);
  r.events = readAll(o.events);
  return r;
}

}  // namespace

TEST(Determinism, TheSameRunWritesTheSameEventsFile) {
  fs::path dir = fs::temp_directory_path() / ("orcpass_determinism_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    // Passes to the left, back to the right, then a shot: lanes are drawn from the seeded
    // random numbers, so the receivers' runs (and the frames of every catch) depend on it.
    std::ofstream s(dir / "play.txt");
    s << "0.80 mouse down pitch -15 16\n0.85 mouse up pitch -15 16\n"
         "3.40 mouse down pitch 14 30\n3.45 mouse up pitch 14 30\n"
         "6.20 mouse down pitch 0 84\n6.25 mouse up pitch 0 84\n";
  }
  RunResult a = runOnce(dir, "a", 7);
  RunResult b = runOnce(dir, "b", 7);
  ASSERT_EQ(a.exitCode, 0);
  ASSERT_EQ(b.exitCode, 0);
  EXPECT_NE(a.events.find("\"event\":\"pass_received\""), std::string::npos) << a.events;
  EXPECT_NE(a.events.find("\"event\":\"kick\""), std::string::npos);
  EXPECT_EQ(a.events, b.events);
  fs::remove_all(dir);
}
