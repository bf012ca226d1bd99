/*
 * Turns the command line into a GameOptions, or into a one-line error for the first thing wrong
 * with it. Arguments are read one by one, each value checked for form and range as it is met;
 * flags that exclude or need each other are compared after the last one, so their order on the
 * line does not matter. Nothing is opened or loaded here: dates, codes and paths stay text for the
 * run to use. A separate check, made once the save folder is known, compares the output paths with
 * the inputs, each other and that folder, and has to pass before any output is opened.
 */
#include "game/app/game_options.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <set>

#include "engine/core/error.h"
#include "game/levels/daily_date.h"
#include "game/levels/level_file.h"

namespace {

// Takes an optional sign and decimal digits, nothing else: "+5" and "007" pass, "5 ", "0x10" and
// "-" do not. `out` is also written when the number is read but lies outside lo..hi, so use it
// only after a true result.
bool parseInt(const std::string& s, long long lo, long long hi, long long& out) {
  // The sign counts among the 18 characters, so the largest value is 999999999999999999, below the
  // long long limit of about 9.22e18: strtoll cannot overflow.
  if (s.empty() || s.size() > 18) return false;
  size_t i = 0;
  if (s[0] == '-' || s[0] == '+') i = 1;
  if (i == s.size()) return false;
  for (size_t k = i; k < s.size(); ++k)
    if (s[k] < '0' || s[k] > '9') return false;
  out = std::strtoll(s.c_str(), nullptr, 10);
  return out >= lo && out <= hi;
}

bool parseFloat(const std::string& s, float& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  double d = std::strtod(s.c_str(), &end);
  // The whole text has to be used up, so "0.1s" is refused, and isfinite turns away the "inf" and
  // "nan" that strtod accepts.
  if (end != s.c_str() + s.size() || !std::isfinite(d)) return false;
  out = static_cast<float>(d);
  return true;
}

}  // namespace

// The limits are written out here as plain text (30 levels, 24 parts, 36000 frames), so a changed
// constant or check needs its line here changed too.
std::string gameUsage() {
  return "usage: orcpass [flags]\n"
         "\n"
         "Plays orcpass: tap (or click) a point of the pitch and the unit with the ball passes\n"
         "there. Opens on the home screen unless a level is given.\n"
         "\n"
         "  --level N            start in level N (1 to 30) instead of the home screen\n"
         "  --level-file FILE    start in the level described by FILE (a level JSON file);\n"
         "                       in a window it is also added to \"My levels\"\n"
         "  --daily YYYY-MM-DD   play that day's daily level (made from the date, proven\n"
         "                       clearable before it starts)\n"
         "  --level-code CODE    start in the level a level code holds (see --print-level-code)\n"
         "  --play-code CODE     replay a shared play: its level, seed and input\n"
         "  --print-level-code FILE  print the level code of a level file and exit\n"
         "  --print-play-code    print the play code of the level, --seed and --script given\n"
         "                       with it, and exit\n"
         "  --today YYYY-MM-DD   the day the home screen's daily entry offers (default: the\n"
         "                       system's date in a window; none without one)\n"
         "  --headless           run without a window, at a fixed frame time\n"
         "  --frames N           stop after N frames (headless default: 2 s after the result,\n"
         "                       at most 36000 frames)\n"
         "  --frame-time SECONDS game time per frame (headless default 0.016667; in a window\n"
         "                       whole steps of 1/60 s on the display's clock, unless this\n"
         "                       is given)\n"
         "  --script FILE        feed timed touches and mouse events from FILE\n"
         "  --events FILE        write one JSON line per game event to FILE\n"
         "  --seed S             seed of the game's random numbers (default 1)\n"
         "  --size WxH           screen size in pixels (default 1280x720)\n"
         "  --data-dir DIR       folder of the save file (default: the user's data folder)\n"
         "  --touch              take the touch-platform input path\n"
         "  --first-meetings     show the card that names an orc kind on its first meeting in a\n"
         "                       run with --script too (a scripted run has them put away, as the\n"
         "                       script's timings were taken without them)\n"
         "  --no-first-meetings no first-meeting cards, in a run that would show them\n"
         "  --watch-best         start by watching the best play kept for --level N (as the\n"
         "                       level map's Watch best does)\n"
         "  --mute               no sound\n"
         "  --fullscreen         open the window full screen\n"
         "  --screenshot FILE    save the last frame as PNG (windowed runs)\n"
         "  --stats              print frame figures at the end\n"
         "  --msaa auto|on|off   4x multisampling (auto: on a GPU, not on software GL)\n"
         "  --parts-per-draw N   at most N meshes in one draw call, 1 to 24 (default: as many\n"
         "                       as the GPU allows; 1 draws each by itself, to compare)\n"
         "  --help               show this text\n"
         "  --check-level FILE [--check-seeds N] [--check-max-moves N]\n"
         "                       search FILE for plays that clear it and print the report\n"
         "                       (the editor's check runs this; it must come first)\n"
         "\n"
         "Exit codes: 0 done, 1 no window could be opened, 2 bad flags or bad files,\n"
         "3 an output file (events, screenshot) could not be written, 4 another copy of the\n"
         "game is using the save folder.\n";
}

namespace {
// Well under the int limit of 2147483647, so the cast into o.frames keeps the value.
constexpr long long kMaxFrames = 100'000'000;
// The short side only enters through the product 7680 * 4320 = 33177600 pixels. A portrait
// 4320x7680 therefore passes, while 7680x7680, at 58982400, does not.
constexpr long long kMaxSide = 7680, kMaxShortSide = 4320;
}  // namespace

engine::Result<GameOptions> parseGameOptions(const std::vector<std::string>& args) {
  GameOptions o;
  // Kept apart from o.level, which holds a number either way and cannot tell whether the flag was
  // typed.
  bool levelGiven = false;
  // A flag given twice is a mistake in a test or a launcher; taking the last silently hides it.
  std::set<std::string> seen;
  // Arguments are outside text: the message keeps them to one line, control characters
  // escaped, long values cut.
  auto fail = [](const std::string& why) -> engine::Result<GameOptions> {
    return engine::Error{"orcpass", "", why};
  };
  for (size_t i = 0; i < args.size(); ++i) {
    std::string flag = args[i];
    std::optional<std::string> inlineValue;
    // Splits at the first '=' only, so "--script=a=b" gives the value "a=b". Arguments without the
    // two dashes stay whole: "-h=1" ends as an unknown flag.
    if (flag.rfind("--", 0) == 0) {
      if (auto eq = flag.find('='); eq != std::string::npos) {
        inlineValue = flag.substr(eq + 1);
        flag = flag.substr(0, eq);
      }
    }
    // Moving `i` on keeps the loop from reading the value as the next flag. The next argument is
    // taken whatever it looks like: "--script --mute" names a script file called "--mute". An
    // inline value may be empty ("--level="), and the flag's own check has to refuse it.
    auto takesValue = [&](std::string& out) -> bool {
      if (inlineValue) {
        out = *inlineValue;
      } else {
        if (i + 1 >= args.size()) return false;
        out = args[++i];
      }
      return true;
    };
    auto noValue = [&]() { return !inlineValue.has_value(); };
    std::string v;
    // Asking also records the flag, so it may be called just once per argument; a second call
    // would report a repeat. "-h" is recorded as "--help", which makes the two together a repeat.
    auto givenTwice = [&] { return !seen.insert(flag == "-h" ? "--help" : flag).second; };

    // Flags without a value: a new one needs its name in this condition and its own assignment
    // below.
    if (flag == "--headless" || flag == "--touch" || flag == "--mute" || flag == "--fullscreen" ||
        flag == "--stats" || flag == "--help" || flag == "-h" || flag == "--print-play-code" ||
        flag == "--first-meetings" || flag == "--no-first-meetings" || flag == "--watch-best") {
      if (!noValue()) return fail("flag \"" + flag + "\" takes no value");
      if (givenTwice()) return fail("flag \"" + flag + "\" is given twice");
      if (flag == "--headless") o.headless = true;
      if (flag == "--touch") o.touch = true;
      if (flag == "--first-meetings") o.firstMeetings = true;
      if (flag == "--no-first-meetings") o.noFirstMeetings = true;
      if (flag == "--watch-best") o.watchBest = true;
      if (flag == "--mute") o.mute = true;
      if (flag == "--fullscreen") o.fullscreen = true;
      if (flag == "--stats") o.stats = true;
      if (flag == "--help" || flag == "-h") o.help = true;
      if (flag == "--print-play-code") o.printPlayCode = true;
      continue;
    }
    // Checked before a value is taken, so a mistyped last flag is called unknown rather than short
    // of a value. A name added here needs its own branch or assignment below, or the final else
    // accepts it and stores nothing.
    bool known = flag == "--level" || flag == "--level-file" || flag == "--script" || flag == "--events" ||
                 flag == "--frames" || flag == "--frame-time" || flag == "--seed" || flag == "--size" ||
                 flag == "--data-dir" || flag == "--screenshot" || flag == "--daily" || flag == "--msaa" ||
                 flag == "--parts-per-draw" || flag == "--today" || flag == "--level-code" ||
                 flag == "--play-code" || flag == "--print-level-code";
    if (!known) {
      if (flag.rfind("-", 0) == 0) return fail("unknown flag \"" + flag + "\" (see --help)");
      return fail("unexpected argument \"" + flag + "\" (see --help)");
    }
    if (givenTwice()) return fail("flag \"" + flag + "\" is given twice");
    if (!takesValue(v)) return fail("flag \"" + flag + "\" needs a value");

    long long n = 0;
    if (flag == "--level") {
      // The message spells out 30, so it has to follow kLevelCount.
      if (!parseInt(v, 1, kLevelCount, n))
        return fail("flag \"--level\": expected a level from 1 to 30, got \"" + v + "\"");
      o.level = static_cast<int>(n);
      levelGiven = true;
    } else if (flag == "--daily") {
      // Parsed only to check it; the text is stored, and loadStartLevel parses it again.
      if (!parseDailyDate(v))
        return fail("flag \"--daily\": expected a date YYYY-MM-DD from " + std::to_string(kDailyFirstYear) +
                    " to " + std::to_string(kDailyLastYear) + ", got \"" + v + "\"");
      o.daily = v;
    } else if (flag == "--msaa") {
      if (v != "auto" && v != "on" && v != "off")
        return fail("flag \"--msaa\": expected auto, on or off, got \"" + v + "\"");
      o.msaa = v;
    } else if (flag == "--parts-per-draw") {
      if (!parseInt(v, 1, 24, n))
        return fail("flag \"--parts-per-draw\": expected a whole number from 1 to 24, got \"" + v + "\"");
      o.partsPerDraw = static_cast<int>(n);
    } else if (flag == "--today") {
      if (!parseDailyDate(v))
        return fail("flag \"--today\": expected a date YYYY-MM-DD from " + std::to_string(kDailyFirstYear) +
                    " to " + std::to_string(kDailyLastYear) + ", got \"" + v + "\"");
      o.today = v;
    } else if (flag == "--frames") {
      // Starting at 1 leaves o.frames == 0 free to mean that no count was given, which is how
      // runGame reads it.
      if (!parseInt(v, 1, kMaxFrames, n))
        return fail("flag \"--frames\": expected a whole number from 1 to " + std::to_string(kMaxFrames) +
                    ", got \"" + v + "\"");
      o.frames = static_cast<int>(n);
    } else if (flag == "--seed") {
      // The top is 2^32 - 1, so the cast to uint32_t loses nothing.
      if (!parseInt(v, 0, 4294967295LL, n))
        return fail("flag \"--seed\": expected a whole number from 0 to 4294967295, got \"" + v + "\"");
      o.seed = static_cast<uint32_t>(n);
    } else if (flag == "--frame-time") {
      float f = 0.0f;
      // Beyond 0.1 s a frame runs more physics steps than the engine allows per frame; below
      // 0.0001 s the float game clock would hardly move (1e-40 never moves it at all).
      if (!parseFloat(v, f) || !(f >= kMinFrameTime) || f > 0.1f)
        return fail("flag \"--frame-time\": expected seconds from 0.0001 to 0.1, got \"" + v + "\"");
      o.frameTime = f;
      o.frameTimeGiven = true;
    } else if (flag == "--size") {
      // For "1280x720" the 'x' is at 4, giving "1280" and "720"; "1280x720x2" fails because
      // "720x2" is not a number. The tests run left to right: a missing 'x' stops before the
      // substr calls, and the product is formed only from two sides already in range.
      auto x = v.find('x');
      long long w = 0, h = 0;
      // Past an 8K screen the buffers alone take gigabytes and a frame takes seconds.
      if (x == std::string::npos || !parseInt(v.substr(0, x), 16, kMaxSide, w) ||
          !parseInt(v.substr(x + 1), 16, kMaxSide, h) || w * h > kMaxSide * kMaxShortSide)
        return fail(
            "flag \"--size\": expected WIDTHxHEIGHT in pixels (16 to 7680 a side, at most 7680x4320 in "
            "all), got \"" +
            v + "\"");
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
    } else {
      // An empty string in these fields means "not given" to the checks below and to runGame, so
      // an accepted "--script=" would silently be ignored.
      if (v.empty()) return fail("flag \"" + flag + "\" needs a non-empty value");
      if (flag == "--level-file") o.levelFile = v;
      if (flag == "--level-code") o.levelCode = v;
      if (flag == "--play-code") o.playCode = v;
      if (flag == "--print-level-code") o.printLevelCode = v;
      if (flag == "--script") o.script = v;
      if (flag == "--events") o.events = v;
      if (flag == "--data-dir") o.dataDir = v;
      if (flag == "--screenshot") o.screenshot = v;
    }
  }
  if (levelGiven && !o.levelFile.empty())
    return fail("flags \"--level\" and \"--level-file\" cannot be used together");
  // At most one of the two can be set here, as the check above has refused the pair; the message
  // can name the one that is.
  if (!o.daily.empty() && (levelGiven || !o.levelFile.empty()))
    return fail(std::string("flag \"--daily\" cannot be used with \"") +
                (levelGiven ? "--level" : "--level-file") + "\"");
  // A code names its own level (and a play code its seed and input too).
  struct Other {
    const char* flag;
    bool given;
  };
  // Returns the message for the first given flag in the list, so the list's order decides which
  // clash is told when there are several; nullopt when none is given.
  auto clash = [&](const char* codeFlag, std::initializer_list<Other> others) -> std::optional<std::string> {
    for (const Other& other : others)
      if (other.given)
        return std::string("flag \"") + codeFlag + "\" cannot be used with \"" + other.flag + "\"";
    return std::nullopt;
  };
  // Used by index below: 0 is --level, 1 --level-file, 2 --daily. Keep the order.
  const Other levelFlags[] = {
      {"--level", levelGiven}, {"--level-file", !o.levelFile.empty()}, {"--daily", !o.daily.empty()}};
  if (!o.levelCode.empty())
    if (auto why = clash("--level-code", {levelFlags[0], levelFlags[1], levelFlags[2]})) return fail(*why);
  // The seed is looked up in `seen` because o.seed has a default, and typing "--seed 1" would look
  // the same as leaving it out. `seen` holds names without values, so "--seed=5" is found too.
  if (!o.playCode.empty())
    if (auto why = clash("--play-code", {levelFlags[0],
                                         levelFlags[1],
                                         levelFlags[2],
                                         {"--level-code", !o.levelCode.empty()},
                                         {"--script", !o.script.empty()},
                                         {"--seed", seen.count("--seed") > 0}}))
      return fail(*why);
  // runGame dereferences its script when it prints the code and relies on this check for there
  // being one.
  if (o.printPlayCode && o.script.empty()) return fail("flag \"--print-play-code\" needs --script");
  if (o.watchBest) {
    // The kept play brings its own level, seed and input.
    if (!levelGiven) return fail("flag \"--watch-best\" needs --level N");
    // levelFlags[0] is left out, since --level is what this flag requires.
    if (auto why = clash("--watch-best", {levelFlags[1],
                                          levelFlags[2],
                                          {"--level-code", !o.levelCode.empty()},
                                          {"--play-code", !o.playCode.empty()},
                                          {"--script", !o.script.empty()},
                                          {"--seed", seen.count("--seed") > 0}}))
      return fail(*why);
  }
  // Just the flags that name a level count: "--seed 7 --mute" still opens on the home screen. Any
  // new way to name a level belongs in this condition.
  o.startHome =
      !levelGiven && o.levelFile.empty() && o.daily.empty() && o.levelCode.empty() && o.playCode.empty();
  return o;
}

namespace {

namespace fs = std::filesystem;

// The path as the file system will resolve it (symbolic links of the parts that exist followed).
fs::path resolved(const fs::path& p) {
  // weakly_canonical also works for a file that does not exist yet, as an output often does not.
  // If it fails, the path is only made absolute and tidied as text ("a/../b" becomes "b"), with
  // links left unfollowed.
  std::error_code ec;
  fs::path r = fs::weakly_canonical(fs::absolute(p, ec), ec);
  return ec ? fs::absolute(p).lexically_normal() : r;
}

bool sameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  // Needs files that exist; on an error it gives false and the resolved paths decide. So "out.txt"
  // and "./out.txt" match even before either is written.
  if (fs::equivalent(a, b, ec)) return true;  // also hard links
  return resolved(a) == resolved(b);
}

// Compares whole path elements, not characters: with the folder /a/save, /a/save/x is inside and
// /a/save2 is not. The folder itself counts as inside. The answer is yes when the folder's
// elements run out before a difference is found.
bool inside(const fs::path& p, const fs::path& folder) {
  const fs::path f = resolved(folder), q = resolved(p);
  auto [fi, qi] = std::mismatch(f.begin(), f.end(), q.begin(), q.end());
  // A trailing separator leaves one empty element at the end of the folder.
  return fi == f.end() || (std::next(fi) == f.end() && fi->empty());
}

}  // namespace

// Has to run before EventFile::open, which truncates its file: by then an input named as the
// output would already be emptied.
engine::Status checkOutputPaths(const GameOptions& o, const std::filesystem::path& dataDir) {
  // `path` refers to the string inside `o`, so these entries are good only while `o` lives.
  struct Named {
    const char* flag;
    const std::string& path;
  };
  // --screenshot has to stay second: the check against --events below finds it by its address in
  // this array.
  const Named outputs[] = {{"--events", o.events}, {"--screenshot", o.screenshot}};
  const Named inputs[] = {{"--level-file", o.levelFile}, {"--script", o.script}};
  for (const Named& out : outputs) {
    if (out.path.empty()) continue;
    const std::string place = std::string("flag \"") + out.flag + "\"";
    auto refuse = [&](const std::string& what) {
      return engine::Status(engine::Error{"orcpass", place, "\"" + out.path + "\" " + what});
    };
    for (const Named& in : inputs)
      if (!in.path.empty() && sameFile(out.path, in.path))
        return refuse(std::string("is the file given to ") + in.flag +
                      "; the run does not write over its inputs");
    // Made for the screenshot alone, so the pair is compared once and --events is never compared
    // with itself.
    if (&out == &outputs[1] && !o.events.empty() && sameFile(out.path, o.events))
      return refuse("is also given to --events");
    // An empty dataDir skips this check. Otherwise an output here could replace the save or
    // another file the game keeps in that folder.
    if (!dataDir.empty() && inside(out.path, dataDir))
      return refuse("is inside the save folder \"" + dataDir.string() + "\"; choose a file elsewhere");
  }
  return {};
}
