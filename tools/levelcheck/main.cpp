// levelcheck: loads level files with the game's own loader and proves each one can be cleared,
// by playing a fixed list of candidate plays on it headless until one scores. One line per level;
// exit code 0 when every level is valid and cleared, 1 when one is not, 2 on a bad command line.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/core/resources.h"
#include "game/scenes/level_file.h"
#include "tools/levelcheck/candidate_plays.h"
#include "tools/levelcheck/play_runner.h"

namespace {

using levelcheck::Candidate;
using levelcheck::PlayResult;

const char* kUsage =
    "usage: levelcheck [options] LEVEL.json...\n"
    "       levelcheck [options] --all\n"
    "Checks each level file with the game's loader, then plays candidate plays on it headless\n"
    "(1/60 s frames) until one scores: a shot, then one to four moves before the shot (a pass\n"
    "to the left or right team-mate, a through ball ahead of one, a dribble), each tried with\n"
    "seeds 1 to N before a longer play is tried. Every press lies on the screen, as a\n"
    "player's finger would. Prints one line per level: the first play that cleared it, its\n"
    "seed and the game time of the goal, or \"not cleared by any candidate play\".\n"
    "  --all              every bundled level (content/levels/levelNN.json)\n"
    "  --seeds N          seeds 1 to N (default 3)\n"
    "  --max-moves N      moves before the shot, 0 to 6 (default 4)\n"
    "  --write-scripts D  write each clearing play to D/<level>.script, ready for\n"
    "                     orcpass --headless --level-file <level> --seed S --script <it>\n"
    "  --jobs N           check N levels at a time, each in a process of its own; the output\n"
    "                     is the same as with one (default 1)\n"
    "  --verbose          one more line for every candidate play tried\n"
    "  --trace PLAY       play only the named candidate (\"pass-left,shoot\") with the first\n"
    "                     seed and write every frame of it to stderr\n"
    "  --survey           go on after the first clearing play and count every play that\n"
    "                     clears the level (for judging how hard a level is)\n"
    "  --known FILE       a former run's output: a level it names as cleared plays only that\n"
    "                     play with that seed, and fails when it no longer clears (no search);\n"
    "                     other levels are searched as usual. Lines starting with # are skipped\n"
    "  --help\n"
    "Exit code: 0 every level cleared, 1 a level is invalid or not cleared, 2 bad arguments.\n";

struct Options {
  bool all = false;
  std::vector<std::string> files;
  int seeds = 3;
  int maxMoves = 4;
  std::string scriptDir;
  bool verbose = false;
  bool survey = false;
  std::string trace;  // a candidate's name
  int jobs = 1;       // levels checked at the same time, each in a process of its own
  std::string knownFile;
  // From --known: level file name -> the play and seed that cleared it before.
  std::map<std::string, std::pair<std::string, int>> known;
};

bool parseCount(const std::string& flag, const char* text, int lo, int hi, int& out) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (!*text || *end || v < lo || v > hi) {
    std::fprintf(stderr, "levelcheck: flag \"%s\" expects a whole number from %d to %d, got \"%s\"\n",
                 flag.c_str(), lo, hi, text);
    return false;
  }
  out = static_cast<int>(v);
  return true;
}

// nullopt-like: false with a message on a bad command line.
bool parseArgs(int argc, char** argv, Options& o, bool& help) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char*& v) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "levelcheck: flag \"%s\" needs a value\n", a.c_str());
        return false;
      }
      v = argv[++i];
      return true;
    };
    const char* v = nullptr;
    if (a == "--help" || a == "-h") {
      help = true;
    } else if (a == "--all") {
      o.all = true;
    } else if (a == "--verbose" || a == "-v") {
      o.verbose = true;
    } else if (a == "--trace") {
      if (!value(v)) return false;
      o.trace = v;
    } else if (a == "--jobs" || a == "-j") {
      if (!value(v) || !parseCount(a, v, 1, 256, o.jobs)) return false;
    } else if (a == "--known") {
      if (!value(v)) return false;
      o.knownFile = v;
    } else if (a == "--survey") {
      o.survey = true;
    } else if (a == "--seeds") {
      if (!value(v) || !parseCount(a, v, 1, 100, o.seeds)) return false;
    } else if (a == "--max-moves") {
      if (!value(v) || !parseCount(a, v, 0, 6, o.maxMoves)) return false;
    } else if (a == "--write-scripts") {
      if (!value(v)) return false;
      o.scriptDir = v;
    } else if (a.size() > 1 && a[0] == '-') {
      std::fprintf(stderr, "levelcheck: unknown flag \"%s\" (see --help)\n", a.c_str());
      return false;
    } else {
      o.files.push_back(a);
    }
  }
  if (!help && !o.all && o.files.empty()) {
    std::fprintf(stderr, "levelcheck: no level files given (name some, or use --all)\n");
    return false;
  }
  return true;
}

struct LevelToCheck {
  std::string name;    // "level12.json"
  std::string source;  // what the loader's messages begin with: the path, or "levels/level12.json"
  std::shared_ptr<const LevelFile> level;
  std::string error;  // set when the file does not load
};

LevelToCheck loadGiven(const std::string& path) {
  LevelToCheck c;
  c.name = std::filesystem::path(path).filename().string();
  c.source = path;
  auto lv = loadLevelFile(path);
  if (!lv) {
    c.error = lv.error().message();
    return c;
  }
  // A file named like a bundled level must carry that level's number, as the game requires.
  std::smatch m;
  static const std::regex bundledName(R"(level(\d\d)\.json)");
  if (std::regex_match(c.name, m, bundledName) && std::stoi(m[1].str()) != lv->lvNum) {
    c.error = path + ": field \"lvNum\": " + std::to_string(lv->lvNum) + " does not match the file's level " +
              std::to_string(std::stoi(m[1].str()));
    return c;
  }
  c.level = std::make_shared<const LevelFile>(std::move(*lv));
  return c;
}

std::vector<LevelToCheck> bundledLevels() {
  std::vector<LevelToCheck> out;
  for (int n = 1; n <= kLevelCount; ++n) {
    if (engine::Resources::find(levelResourcePath(n)).empty()) continue;
    LevelToCheck c;
    c.name = std::filesystem::path(levelResourcePath(n)).filename().string();
    c.source = levelResourcePath(n);
    if (auto lv = loadBundledLevel(n))
      c.level = std::make_shared<const LevelFile>(std::move(*lv));
    else
      c.error = lv.error().message();
    out.push_back(std::move(c));
  }
  return out;
}

std::string prefixKey(const Candidate& c, int moves) {
  std::string k;
  for (int i = 0; i < moves; ++i) k += c.moves[static_cast<size_t>(i)].name() + ",";
  return k;
}

void writeScript(const Options& o, const LevelToCheck& l, const Candidate& c, uint32_t seed,
                 const PlayResult& r) {
  std::error_code ec;
  std::filesystem::create_directories(o.scriptDir, ec);
  const std::string stem = std::filesystem::path(l.name).stem().string();
  const std::filesystem::path file = std::filesystem::path(o.scriptDir) / (stem + ".script");
  std::ofstream out(file);
  out << "# " << l.name << ": \"" << c.name() << "\", seed " << seed << "\n" << r.script;
  if (!out) std::fprintf(stderr, "levelcheck: cannot write %s\n", file.string().c_str());
}

// "<level>: invalid: <what is wrong>", without the loader's own copy of the file name.
void printInvalid(const LevelToCheck& l, std::string error) {
  const std::string prefix = l.source + ": ";
  if (error.rfind(prefix, 0) == 0) error = error.substr(prefix.size());
  std::printf("%s: invalid: %s\n", l.name.c_str(), error.c_str());
}

// Reads a former run's output for --known. Lines that are not "cleared by" lines (a level not
// cleared, a survey count) are skipped; anything else that is not a comment is a fault.
bool readKnown(Options& o) {
  std::ifstream in(o.knownFile);
  if (!in) {
    std::fprintf(stderr, "levelcheck: cannot read the known plays file \"%s\"\n", o.knownFile.c_str());
    return false;
  }
  static const std::regex clearedLine(
      R"re(^(\S+\.json): cleared by "([a-z,-]+)" \(seed (\d+)\) in [0-9.]+ s$)re");
  static const std::regex otherLine(R"re(^(\S+\.json: not cleared by .*|  .*|\s*|#.*)$)re");
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    std::smatch m;
    if (std::regex_match(line, m, clearedLine)) {
      o.known[m[1].str()] = {m[2].str(), std::stoi(m[3].str())};
    } else if (!std::regex_match(line, otherLine)) {
      std::fprintf(stderr, "levelcheck: %s:%d: not a line of levelcheck's output: \"%s\"\n",
                   o.knownFile.c_str(), n, line.c_str());
      return false;
    }
  }
  return true;
}

// Plays the candidates on one level; true when one cleared it.
bool checkLevel(const Options& o, const LevelToCheck& l) {
  if (!l.level) {
    printInvalid(l, l.error);
    return false;
  }
  const std::vector<Candidate> plays = levelcheck::candidatePlays(o.maxMoves);
  if (auto k = o.known.find(l.name); k != o.known.end() && o.trace.empty() && !o.survey) {
    // Only the play that cleared the level before: a level change or a game change that undoes
    // it shows here, without the long search.
    const auto& [name, seed] = k->second;
    auto c = std::find_if(plays.begin(), plays.end(), [&](const Candidate& p) { return p.name() == name; });
    if (c == plays.end()) {
      std::printf("%s: the known play \"%s\" is not a candidate play (with --max-moves %d)\n", l.name.c_str(),
                  name.c_str(), o.maxMoves);
      return false;
    }
    const PlayResult r = levelcheck::runPlay(l.level, *c, static_cast<uint32_t>(seed));
    if (!r.buildError.empty()) {
      printInvalid(l, r.buildError);
      return false;
    }
    if (!r.cleared) {
      std::printf("%s: the known play \"%s\" (seed %d) no longer clears it: %s\n", l.name.c_str(),
                  name.c_str(), seed, r.ending.c_str());
      return false;
    }
    std::printf("%s: cleared by \"%s\" (seed %d) in %.1f s\n", l.name.c_str(), name.c_str(), seed,
                static_cast<double>(r.goalTime));
    if (!o.scriptDir.empty()) writeScript(o, l, *c, static_cast<uint32_t>(seed), r);
    return true;
  }
  // Per seed, the starts of plays that ended before their next move: every play that begins
  // with the same moves ends the same way, so it is not played again.
  std::vector<std::set<std::string>> dead(static_cast<size_t>(o.seeds));
  int tried = 0, cleared = 0;
  for (int moves = 1; moves <= o.maxMoves + 1; ++moves) {
    for (int s = 1; s <= o.seeds; ++s) {
      std::set<std::string>& deadStarts = dead[static_cast<size_t>(s - 1)];
      for (const Candidate& c : plays) {
        const int n = static_cast<int>(c.moves.size());
        if (n != moves) continue;
        bool skip = false;
        for (int k = 1; k < n && !skip; ++k) skip = deadStarts.count(prefixKey(c, k)) > 0;
        skip = skip || deadStarts.count(prefixKey(c, n - 1) + "shots") > 0;
        if (skip || (!o.trace.empty() && c.name() != o.trace)) continue;
        ++tried;
        const PlayResult r =
            levelcheck::runPlay(l.level, c, static_cast<uint32_t>(s), o.trace.empty() ? nullptr : stderr);
        if (!r.buildError.empty()) {
          printInvalid(l, r.buildError);
          return false;
        }
        if (o.verbose)
          std::printf("  %s seed %d \"%s\": %s\n", l.name.c_str(), s, c.name().c_str(), r.ending.c_str());
        if (r.cleared) {
          if (cleared++ == 0) {
            std::printf("%s: cleared by \"%s\" (seed %d) in %.1f s\n", l.name.c_str(), c.name().c_str(), s,
                        static_cast<double>(r.goalTime));
            if (!o.scriptDir.empty()) writeScript(o, l, c, static_cast<uint32_t>(s), r);
          }
          if (!o.survey) return true;
          continue;
        }
        if (r.movesGiven < n) deadStarts.insert(prefixKey(c, r.movesGiven));
        // No shot could reach the goal after these moves: the other shots need not be played.
        if (r.goalOutOfReach) deadStarts.insert(prefixKey(c, n - 1) + "shots");
      }
    }
  }
  if (o.survey && cleared > 0) {
    std::printf("  %s: %d of %d plays tried cleared it\n", l.name.c_str(), cleared, tried);
    return true;
  }
  std::printf("%s: not cleared by any candidate play (%d plays tried, seeds 1 to %d)\n", l.name.c_str(),
              tried, o.seeds);
  return false;
}

// Each level in a child process of its own (the game keeps process-wide state, such as its event
// feed, so levels cannot share one), at most o.jobs at a time. Every level's lines are printed
// in the order of the levels, whatever order the children finish in, so the output is the same
// as a run with one job.
bool checkInParallel(const Options& o, const std::vector<LevelToCheck>& levels) {
  struct Child {
    pid_t pid;
    std::FILE* out;
    size_t level;
  };
  const size_t n = levels.size();
  std::vector<std::string> output(n);
  std::vector<bool> done(n, false), cleared(n, false);
  std::vector<Child> running;
  size_t next = 0, printed = 0;
  while (printed < n) {
    while (running.size() < static_cast<size_t>(o.jobs) && next < n) {
      std::FILE* out = std::tmpfile();
      if (!out) {
        std::fprintf(stderr, "levelcheck: cannot make a temporary file for a child's output\n");
        return false;
      }
      std::fflush(stdout);
      const pid_t pid = fork();
      if (pid < 0) {
        std::fprintf(stderr, "levelcheck: cannot start a child process\n");
        std::fclose(out);
        return false;
      }
      if (pid == 0) {
        dup2(fileno(out), STDOUT_FILENO);
        const bool ok = checkLevel(o, levels[next]);
        std::fflush(stdout);
        _exit(ok ? 0 : 1);
      }
      running.push_back({pid, out, next++});
    }
    int status = 0;
    const pid_t pid = waitpid(-1, &status, 0);
    if (pid < 0) return false;
    for (size_t i = 0; i < running.size(); ++i) {
      if (running[i].pid != pid) continue;
      const Child c = running[i];
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
      std::rewind(c.out);
      char buf[4096];
      size_t got = 0;
      while ((got = std::fread(buf, 1, sizeof buf, c.out)) > 0) output[c.level].append(buf, got);
      std::fclose(c.out);
      cleared[c.level] = WIFEXITED(status) && WEXITSTATUS(status) == 0;
      if (!WIFEXITED(status))
        output[c.level] += levels[c.level].name + ": the check stopped with signal " +
                           std::to_string(WIFSIGNALED(status) ? WTERMSIG(status) : 0) + "\n";
      done[c.level] = true;
      break;
    }
    while (printed < n && done[printed]) std::fputs(output[printed++].c_str(), stdout);
    std::fflush(stdout);
  }
  bool all = true;
  for (size_t i = 0; i < n; ++i) all = all && cleared[i];
  return all;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  bool help = false;
  if (!parseArgs(argc, argv, o, help)) return 2;
  if (help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (!o.knownFile.empty() && !readKnown(o)) return 2;
  std::vector<LevelToCheck> levels = o.all ? bundledLevels() : std::vector<LevelToCheck>{};
  for (const std::string& f : o.files) levels.push_back(loadGiven(f));
  if (levels.empty()) {
    std::fprintf(stderr, "levelcheck: no bundled level files found\n");
    return 1;
  }
  bool allCleared = true;
  if (o.jobs <= 1 || !o.trace.empty()) {
    for (const LevelToCheck& l : levels) {
      allCleared = checkLevel(o, l) && allCleared;
      std::fflush(stdout);
    }
  } else {
    allCleared = checkInParallel(o, levels);
  }
  return allCleared ? 0 : 1;
}
