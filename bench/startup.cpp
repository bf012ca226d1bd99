// Start to exit of the real binary, each run a fresh process: `orcpass --headless --frames 1`
// with a data folder given, and with none (the user's folder is looked up; the bench points
// XDG_DATA_HOME at a folder of its own); and straight into level 8 (a level's first frame reads
// the system language for its tip). Counters: the median and fastest run in ms, and how
// many shared libraries the binary loads at start (from its dynamic section, via ldd).
//
//   build/release/bench/bench_startup
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs the binary once with `args`; false when it could not be run or did not exit with 0.
bool runOnce(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int sharedLibraries() {
  const std::string cmd = std::string("ldd ") + ORC_BINARY + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  int n = 0;
  char line[512];
  while (std::fgets(line, sizeof line, p))
    if (std::string(line).find("vdso") == std::string::npos) ++n;
  pclose(p);
  return n;
}

void BM_HeadlessOneFrame(benchmark::State& state) {
  const bool givenDataDir = state.range(0) != 0;
  const fs::path dir = fs::temp_directory_path() / ("orc_bench_start_" + std::to_string(getpid()));
  fs::create_directories(dir);
  setenv("XDG_DATA_HOME", dir.c_str(), 1);
  std::vector<std::string> args{ORC_BINARY, "--headless", "--frames", "1", "--mute"};
  if (state.range(1) > 0) {
    args.push_back("--level");
    args.push_back(std::to_string(state.range(1)));
  }
  if (givenDataDir) {
    args.push_back("--data-dir");
    args.push_back((dir / "data").string());
  }
  runOnce(args);  // the first run makes the save file; the timed ones open it
  std::vector<double> ms;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = runOnce(args);
    const double t = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (!ok) {
      state.SkipWithError("orcpass did not exit with 0");
      break;
    }
    ms.push_back(t);
    state.SetIterationTime(t / 1e3);
  }
  fs::remove_all(dir);
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["fastest_ms"] = ms.front();
  state.counters["shared_libs"] = sharedLibraries();
}

}  // namespace

BENCHMARK(BM_HeadlessOneFrame)
    ->ArgNames({"data_dir_given", "level"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 8})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

BENCHMARK_MAIN();
