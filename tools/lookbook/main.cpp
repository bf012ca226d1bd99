// The look book's pictures, and the layout check over its screens.
//
// lookbook --size WxH --out FILE [shot flags]: one picture of the real game in a window.
// lookbook --check-layout SHOTS [--size WxH]... [--text normal|large|both] [--only NAME]...
//          [--jobs N] [--plant-text NAME=TEXT] [--plant-move NAME=OTHER]: every screen of the look book,
//          headless, measured at each shape and text size (engine/ui/layout_check.h).
// The shot flags set up a fresh save (gold, cleared levels and their stars, owned and worn uniforms, a few
// leaderboard scores), open the home screen or a level, and feed timed input from a script and
// clicks on named controls at a fixed frame time; the frame at T seconds is the one kept.
// tools/lookbook/lookbook.sh takes every picture of docs/lookbook with it, from shots.txt.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/headless_app.h"
#include "engine/app/input_script.h"
#include "engine/app/window_app.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/game_service.h"
#include "engine/platform/platform.h"
#include "engine/storage/storage.h"
#include "engine/ui/layout_check.h"
#include "engine/ui/ui.h"
#include "game/app/build_list.h"
#include "game/app/game_app.h"
#include "game/app/game_options.h"
#include "game/editor/editor_session.h"
#include "game/levels/level_file.h"
#include "game/levels/play_code.h"
#include "game/match/ball.h"
#include "game/menus/daily_entry.h"
#include "game/playscreen/first_meeting.h"
#include "game/proof/daily_proof.h"
#include "game/proof/level_check.h"
#include "game/services/best_plays.h"
#include "game/services/data_mr.h"
#include "game/services/loading.h"
#include "game/services/platform_config.h"

namespace {

const char* const kUsage =
    "usage: lookbook --size WxH --out FILE [shot flags]\n"
    "       lookbook --check-layout SHOTS [--size WxH]... [--text normal|large|both] [--only NAME]...\n"
    "                [--jobs N] [--plant-text NAME=TEXT] [--plant-move NAME=OTHER]\n"
    "shot flags:\n"
    "  --level N          open level N (default: the home screen)\n"
    "  --seed S           the play's seed\n"
    "  --script FILE      timed input (pitch points on the level's ground)\n"
    "  --first-meetings   the first-meeting cards also with a script\n"
    "  --seconds T        the frame at T seconds is the picture (default 0.5)\n"
    "  --gold N, --cleared N, --star LV=S, --own CODE, --wear CODE, --scores, --setting KEY=VALUE\n"
    "                     the fresh save: gold, cleared levels and their best stars, uniforms,\n"
    "                     leaderboard scores, settings\n"
    "  --best LV=SCRIPT   the fresh save keeps SCRIPT's play of level LV (seed 1) as its best\n"
    "  --no-opener        a desktop with no link opener\n"
    "  --today DATE, --daily-cache DIR   the daily entry's day, and levels proven before\n"
    "  --click NAME@T     press the shown control NAME at T seconds (let go the next frame)\n"
    "  --hold-for-check   the frames stand still while the editor's check runs\n"
    "layout check (SHOTS: tools/lookbook/shots.txt):\n"
    "  --size WxH         a shape to measure at (default: 1280x720 720x1280 480x320 844x390 390x844)\n"
    "  --text T           normal, large (Larger text) or both (default)\n"
    "  --only NAME        only this screen of the file (repeatable)\n"
    "  --jobs N           passes (a shape at a text size) run side by side (default 1)\n"
    "  --plant-text NAME=TEXT, --plant-move NAME=OTHER\n"
    "                     before measuring, put TEXT on control NAME, or move NAME onto OTHER\n"
    "It prints one line per fault (screen, shape, text size, control) and exits 1 when any is found.\n";

struct Click {
  std::string name;
  float at = 0.0f;
  int phase = 0;  // 0 waiting, 1 pressed, 2 done
};

[[noreturn]] void usage(const std::string& why) {
  std::fprintf(stderr, "lookbook: %s\n", why.c_str());
  std::exit(2);
}

// One state of the game to picture or measure.
struct Shot {
  GameOptions o;
  std::string scriptFile;
  float seconds = 0.5f;
  int gold = 0, cleared = 0;
  std::vector<std::pair<int, int>> stars;         // --star LV=S: a level's best stars
  std::vector<std::pair<int, std::string>> best;  // --best LV=SCRIPT: a level's kept best play
  std::vector<int> own, wear;
  bool scores = false, noOpener = false, holdForCheck = false;
  std::vector<std::pair<std::string, int>> settings;  // --setting KEY=VALUE
  std::string dailyCache;                             // --daily-cache DIR: levels proven before
  std::vector<Click> clicks;
  std::string out;

  Shot() {
    o.startHome = true;
    o.mute = true;
    o.frameTime = 1.0f / 60.0f;
    o.frameTimeGiven = true;
  }
  std::optional<int> setting(const std::string& key) const {
    for (const auto& [k, v] : settings)
      if (k == key) return v;
    return std::nullopt;
  }
};

void parseSize(const std::string& v, int& w, int& h) {
  if (std::sscanf(v.c_str(), "%dx%d", &w, &h) != 2 || w < 64 || h < 64) usage("--size takes WxH");
}

// Reads the shot flags of args[i]; false when args[i] is not one of them.
bool shotFlag(Shot& s, const std::vector<std::string>& args, size_t& i) {
  const std::string& a = args[i];
  auto next = [&]() -> std::string {
    if (i + 1 >= args.size()) usage(a + " needs a value");
    return args[++i];
  };
  if (a == "--size") {
    parseSize(next(), s.o.width, s.o.height);
  } else if (a == "--out") {
    s.out = next();
  } else if (a == "--level") {
    s.o.level = std::atoi(next().c_str());
    s.o.startHome = false;
  } else if (a == "--seed") {
    s.o.seed = static_cast<uint32_t>(std::atoi(next().c_str()));
  } else if (a == "--script") {
    s.scriptFile = next();
  } else if (a == "--first-meetings") {
    s.o.firstMeetings = true;
  } else if (a == "--seconds") {
    s.seconds = std::strtof(next().c_str(), nullptr);
  } else if (a == "--gold") {
    s.gold = std::atoi(next().c_str());
  } else if (a == "--cleared") {
    s.cleared = std::atoi(next().c_str());
  } else if (a == "--star") {
    int lv = 0, n = 0;
    if (std::sscanf(next().c_str(), "%d=%d", &lv, &n) != 2 || lv < 1 || lv > 30 || n < 0 || n > 3)
      usage("--star takes LEVEL=STARS (1..30, 0..3)");
    s.stars.emplace_back(lv, n);
  } else if (a == "--best") {
    const std::string v = next();
    const size_t eq = v.find('=');
    const int lv = eq == std::string::npos ? 0 : std::atoi(v.substr(0, eq).c_str());
    if (lv < 1 || lv > 30 || eq + 1 >= v.size()) usage("--best takes LEVEL=SCRIPT (1..30, a script file)");
    s.best.emplace_back(lv, v.substr(eq + 1));
  } else if (a == "--own") {
    s.own.push_back(std::atoi(next().c_str()));
  } else if (a == "--wear") {
    s.wear.push_back(std::atoi(next().c_str()));
  } else if (a == "--scores") {
    s.scores = true;
  } else if (a == "--hold-for-check") {
    s.holdForCheck = true;
  } else if (a == "--no-opener") {
    s.noOpener = true;
  } else if (a == "--setting") {
    const std::string v = next();
    const size_t eq = v.find('=');
    if (eq == std::string::npos || eq == 0) usage("--setting takes KEY=VALUE");
    s.settings.emplace_back(v.substr(0, eq), std::atoi(v.c_str() + eq + 1));
  } else if (a == "--today") {
    s.o.today = next();
    if (!parseDailyDate(s.o.today)) usage("--today takes YYYY-MM-DD");
  } else if (a == "--daily-cache") {
    s.dailyCache = next();
  } else if (a == "--click") {
    const std::string v = next();
    const size_t at = v.rfind('@');
    if (at == std::string::npos || at == 0) usage("--click takes NAME@SECONDS");
    s.clicks.push_back({v.substr(0, at), std::strtof(v.c_str() + at + 1, nullptr)});
  } else {
    return false;
  }
  return true;
}

// What to do with the world once the shot's state is reached: a picture in a window, or a
// measure after a headless run.
struct Finish {
  bool window = true;
  std::function<void(engine::World&)> measure;
};

// Sets up a fresh save and world for the shot, runs it to its moment and finishes it; the exit code.
int runShot(Shot shot, const Finish& finish) {
  std::optional<engine::InputScript> script;
  if (!shot.scriptFile.empty()) {
    auto loaded = engine::InputScript::load(shot.scriptFile);
    if (!loaded) usage(loaded.error().message());
    script = std::move(*loaded);
  }
  const GameOptions& o = shot.o;
  auto level = loadStartLevel(o);
  if (!level) usage(level.error().message());

  // A fresh save folder for this picture.
  static int made = 0;
  const std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() /
      ("orcpass-lookbook-" + std::to_string(::getpid()) + "-" + std::to_string(made++));
  std::filesystem::remove_all(dataDir);
  std::filesystem::create_directories(dataDir);

  int rc = 0;
  {
    engine::World world;
    editorSession().dataDir = dataDir;
    setUpGameWorld(world, o);
    world.input().setScreenSize(o.width, o.height);
    // As the game: the cards for a player, put away for a script timed without them.
    FirstMeetingCS::SetCardsOn(world, shot.scriptFile.empty() || o.firstMeetings);
    world.setStorage(std::make_unique<engine::Storage>(dataDir));
    engine::Storage& saves = world.storage();
    saves.saveInt(DataMr::Key_GoldAmount, shot.gold);
    saves.saveInt(DataMr::Key_maxClearedLv, shot.cleared);
    for (const auto& [lv, n] : shot.stars) saves.saveInt(DataMr::StarsKey(lv), n);
    for (const auto& [lv, file] : shot.best) {
      // The script's play on the shipped level, seed 1, kept as the level's best (a goal of one star).
      engine::Result<engine::InputScript> script = engine::InputScript::load(file);
      engine::Result<LevelFile> level = loadBundledLevel(lv);
      engine::Result<std::string> code =
          script && level ? playCode(*level, 1, *script)
                          : engine::Result<std::string>(engine::Error{file, "", "no play"});
      if (!code || !KeepBestPlay(world, lv, 1, 0, *code)) usage("--best " + file + ": no play to keep");
    }
    for (const auto& [key, value] : shot.settings) saves.setSettingInt(key, value);
    if (!shot.dailyCache.empty()) {
      std::error_code ec;
      std::filesystem::copy(
          shot.dailyCache, dataDir / "daily",
          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing, ec);
      if (ec) usage(shot.dailyCache + ": " + ec.message());
    }
    setDailyToday(o.today.empty() ? std::nullopt : parseDailyDate(o.today));
    for (int code : shot.own) saves.saveBool("u_" + std::to_string(code), true);
    for (int code : shot.wear) saves.saveInt(code >= 100 ? "SELECTED_BOTTUMUKEY" : "SELECTED_TOPUKEY", code);
    if (shot.scores) {
      auto config = loadPlatformConfig();
      const std::string board = config ? config->leaderboardId : std::string();
      int64_t day = 1'766'448'000;  // fixed dates: the picture is the same every day
      for (int s : {12004, 7003, 5002, 3003, 2001, 1002, 1001}) saves.addScore(board, s, day += 86'400);
    }
    world.platform().launchBrowser = false;
    if (shot.noOpener) {
      world.platform().launchBrowser = true;
      world.platform().webOpener = "orcpass-lookbook-no-opener";
    }
    LoadingCS::GoToScene(o.startHome ? kHomeSceneNum : sceneOfLevel((*level)->lvNum),
                         LoadingCS::Route::Direct, &world);
    // Pitch points of a script lie on the level's ground.
    if (script)
      if (BallCS* ball = world.findObjectOfType<BallCS>(true)) script->groundY = ball->fieldGroudPosY;

    // Clicks on named controls, pressed in one frame and let go in the next, as a finger does.
    std::vector<Click>& clicks = shot.clicks;
    const bool holdForCheck = shot.holdForCheck;
    world.afterInputHook = [&world, &clicks, holdForCheck] {
      // A picture of a check's verdict waits for the verdict, however long the search takes
      // on this machine: the frames stand still meanwhile.
      while (holdForCheck && editorSession().worker.running()) ::usleep(5000);
      const float now = world.time().unscaledTime;
      engine::Input& in = world.input();
      bool acted = false;
      for (Click& c : clicks) {
        if (c.phase == 2 || now + 1e-4f < c.at) continue;
        if (c.phase == 1) {
          in.mouseButton(false);
          c.phase = 2;
          acted = true;
          continue;
        }
        engine::GameObject* g = world.findByName(c.name);
        auto* rt = g ? g->getComponent<engine::RectTransform>() : nullptr;
        if (!rt) {
          std::fprintf(stderr, "lookbook: no shown control named %s at %.2f s\n", c.name.c_str(), now);
          c.phase = 2;
          continue;
        }
        const engine::Rect r = rt->screenRect(in.screenWidth(), in.screenHeight());
        in.mouseMove({r.x + 0.5f * r.width, static_cast<float>(in.screenHeight()) - (r.y + 0.5f * r.height)});
        in.mouseButton(true);
        c.phase = 1;
        acted = true;
        break;
      }
      if (acted) engine::UiSystem::processInput();
    };

    const int frames = std::max(1, static_cast<int>(shot.seconds / o.frameTime + 0.5f));
    if (finish.window) {
      engine::WindowOptions wo;
      wo.title = "orcpass look book";
      wo.width = o.width;
      wo.height = o.height;
      wo.resizable = false;
      wo.audio = false;
      wo.fixedFrameTime = o.frameTime;
      wo.frames = frames;
      wo.script = script ? &*script : nullptr;
      wo.screenshot = shot.out;
      wo.drawLastFrameOnly = true;  // the picture is the last frame; the others are only stepped
      engine::WindowApp app(wo);
      rc = app.run(world);
    } else {
      engine::HeadlessApp app(world, o.frameTime);
      app.setScript(script ? &*script : nullptr);
      app.run(frames);
      finish.measure(world);
      world.quit();
    }
    DailyProver::shared().stop();
  }
  std::filesystem::remove_all(dataDir);
  return rc;
}

// ---------------------------------------------------------------- the layout check

struct ShotLine {
  std::string name;
  std::vector<std::string> flags;
};

std::vector<ShotLine> readShots(const std::filesystem::path& file, const std::string& dailyCache) {
  std::ifstream in(file);
  if (!in) usage("cannot read " + file.string());
  const std::string here = std::filesystem::absolute(file).parent_path().string();
  const std::string events = (std::filesystem::absolute(file).parent_path() / "../../tests/e2e/data/events")
                                 .lexically_normal()
                                 .string();
  std::vector<ShotLine> shots;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    const size_t a = line.find('|'), b = a == std::string::npos ? a : line.find('|', a + 1);
    if (b == std::string::npos) usage(file.string() + ":" + std::to_string(number) + ": not name|what|flags");
    ShotLine s{line.substr(0, a), {}};
    std::istringstream words(line.substr(b + 1));
    for (std::string w; words >> w;) {
      for (auto [key, value] : {std::pair<std::string, std::string>{"@HERE@", here},
                                {"@EVENTS@", events},
                                {"@DAILY_CACHE@", dailyCache}})
        for (size_t at; (at = w.find(key)) != std::string::npos;) w.replace(at, key.size(), value);
      s.flags.push_back(w);
    }
    shots.push_back(std::move(s));
  }
  return shots;
}

// A fault planted before measuring, so a test can see the check name it.
struct Plant {
  std::string control, text, onto;
};

void plant(engine::World& world, const Plant& p, int w, int h) {
  engine::GameObject* g = world.findByName(p.control);
  if (!g) usage("--plant-*: no shown control named " + p.control);
  if (!p.text.empty()) {
    auto* t = g->getComponent<engine::UiText>();
    if (!t) t = g->getComponentInChildren<engine::UiText>();
    if (!t) usage("--plant-text: " + p.control + " shows no text");
    t->text = p.text;
  }
  if (!p.onto.empty()) {
    engine::GameObject* other = world.findByName(p.onto);
    auto* rt = g->getComponent<engine::RectTransform>();
    auto* ort = other ? other->getComponent<engine::RectTransform>() : nullptr;
    if (!rt || !ort) usage("--plant-move: " + p.control + " or " + p.onto + " is no shown control");
    const engine::Rect a = rt->screenRect(w, h), b = ort->screenRect(w, h);
    const float k = engine::Canvas::scaleFor(w);
    rt->anchoredPosition += engine::Vec2((b.x + b.width * 0.5f) - (a.x + a.width * 0.5f),
                                         (b.y + b.height * 0.5f) - (a.y + a.height * 0.5f)) /
                            k;
  }
}

int checkLayouts(const std::vector<std::string>& args) {
  std::filesystem::path shotsFile;
  std::vector<std::pair<int, int>> sizes;
  std::string text = "both";
  std::vector<std::string> only;
  Plant planted;
  int jobs = 1;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= args.size()) usage(a + " needs a value");
      return args[++i];
    };
    if (a == "--check-layout") {
      shotsFile = next();
    } else if (a == "--size") {
      int w = 0, h = 0;
      parseSize(next(), w, h);
      sizes.emplace_back(w, h);
    } else if (a == "--text") {
      text = next();
      if (text != "normal" && text != "large" && text != "both") usage("--text takes normal, large or both");
    } else if (a == "--jobs") {
      jobs = std::max(1, std::atoi(next().c_str()));
    } else if (a == "--only") {
      only.push_back(next());
    } else if (a == "--plant-text" || a == "--plant-move") {
      const std::string v = next();
      const size_t eq = v.find('=');
      if (eq == std::string::npos || eq == 0) usage(a + " takes NAME=VALUE");
      planted.control = v.substr(0, eq);
      (a == "--plant-text" ? planted.text : planted.onto) = v.substr(eq + 1);
    } else {
      usage("unknown flag " + a + " with --check-layout");
    }
  }
  if (sizes.empty()) sizes = {{1280, 720}, {720, 1280}, {480, 320}, {844, 390}, {390, 844}};
  std::vector<int> largeText;
  if (text != "large") largeText.push_back(0);
  if (text != "normal") largeText.push_back(1);

  const auto start = std::chrono::steady_clock::now();
  // The daily entry's proven level, as a former run of the game would have kept it.
  const std::filesystem::path dailyCache =
      std::filesystem::temp_directory_path() / ("orcpass-layout-daily-" + std::to_string(::getpid()));
  {
    const DailyDate day = *parseDailyDate("2026-12-28");
    std::filesystem::create_directories(dailyCache);
    std::ofstream(dailyCache / "daily-2026-12-28.json") << dailyFileText(provenDailyLevel(day), day);
  }
  std::vector<ShotLine> shots = readShots(shotsFile, dailyCache.string());
  if (!only.empty())
    std::erase_if(
        shots, [&](const ShotLine& s) { return std::find(only.begin(), only.end(), s.name) == only.end(); });
  if (shots.empty()) usage("no screen to measure");

  // One pass per text size and shape, each over every screen; passes run side by side in
  // child processes (the game keeps process-wide state, so two cannot share one), and their
  // lines are printed in pass order whatever order they finish in.
  struct Pass {
    int large, w, h;
  };
  std::vector<Pass> passes;
  for (const int large : largeText)
    for (const auto& [w, h] : sizes) passes.push_back({large, w, h});
  auto runPass = [&](const Pass& pass) {
    int faults = 0, runs = 0;
    for (const ShotLine& line : shots) {
      Shot shot;
      for (size_t i = 0; i < line.flags.size(); ++i)
        if (!shotFlag(shot, line.flags, i)) usage(line.name + ": unknown flag " + line.flags[i]);
      // A screen pictured with one text size is measured at that one only.
      if (const auto own = shot.setting("LargeText"); own && *own != pass.large) continue;
      shot.settings.emplace_back("LargeText", pass.large);
      shot.o.width = pass.w;
      shot.o.height = pass.h;
      ++runs;
      Finish finish;
      finish.window = false;
      finish.measure = [&](engine::World& world) {
        if (!planted.control.empty()) plant(world, planted, pass.w, pass.h);
        for (const engine::LayoutFault& f :
             engine::checkLayout(world, pass.w, pass.h, engine::webPageOverlays(pass.w, pass.h))) {
          std::printf("layout: %s at %dx%d, %s text: %s\n", line.name.c_str(), pass.w, pass.h,
                      pass.large ? "larger" : "normal", f.describe().c_str());
          ++faults;
        }
      };
      runShot(std::move(shot), finish);
    }
    std::printf("=%d %d\n", runs, faults);
  };
  int faults = 0, runs = 0;
  std::vector<std::string> output(passes.size());
  std::vector<std::pair<pid_t, std::FILE*>> running(passes.size(), {-1, nullptr});
  size_t next = 0, finished = 0, printed = 0;
  bool broken = false;
  while (finished < passes.size()) {
    while (next < passes.size() && next - finished < static_cast<size_t>(jobs)) {
      std::FILE* out = std::tmpfile();
      std::fflush(stdout);
      const pid_t pid = out ? fork() : -1;
      if (pid < 0) usage("cannot start a pass in a child process");
      if (pid == 0) {
        dup2(fileno(out), STDOUT_FILENO);
        runPass(passes[next]);
        std::fflush(stdout);
        _exit(0);
      }
      running[next++] = {pid, out};
    }
    int status = 0;
    const pid_t pid = waitpid(-1, &status, 0);
    if (pid < 0) usage("lost a pass's child process");
    for (size_t i = 0; i < passes.size(); ++i) {
      if (running[i].first != pid) continue;
      std::FILE* out = running[i].second;
      std::rewind(out);
      char buf[4096];
      for (size_t got; (got = std::fread(buf, 1, sizeof buf, out)) > 0;) output[i].append(buf, got);
      std::fclose(out);
      running[i] = {-1, nullptr};
      ++finished;
      // The pass's last line counts its screens and faults; a pass that died has none.
      const size_t end = output[i].rfind('\n', output[i].size() >= 2 ? output[i].size() - 2 : 0);
      const size_t last = end == std::string::npos ? 0 : end + 1;
      int r = 0, f = 0;
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
          std::sscanf(output[i].c_str() + last, "=%d %d", &r, &f) != 2) {
        output[i] += "layout: the pass at " + std::to_string(passes[i].w) + "x" +
                     std::to_string(passes[i].h) + " stopped before its end\n";
        broken = true;
      } else {
        output[i].erase(last);
      }
      runs += r;
      faults += f;
    }
    while (printed < passes.size() && running[printed].first < 0 && printed < next) {
      std::fputs(output[printed++].c_str(), stdout);
      std::fflush(stdout);
    }
  }
  std::filesystem::remove_all(dailyCache);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "layout: %d fault%s in %d screens measured (%zu screens, %zu shapes, %zu text sizes) in %.1f s\n",
      faults, faults == 1 ? "" : "s", runs, shots.size(), sizes.size(), largeText.size(), seconds);
  return faults == 0 && !broken ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // The editor's check runs its search in a child copy of the running program: this one.
  if (argc > 1 && std::string(argv[1]) == "--check-level")
    return level_check::runCheckChild(std::vector<std::string>(argv + 1, argv + argc), stdout, stderr);
  const std::vector<std::string> args(argv, argv + argc);
  if (argc > 1 && (args[1] == "--help" || args[1] == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (std::find(args.begin(), args.end(), "--check-layout") != args.end()) return checkLayouts(args);
  Shot shot;
  for (size_t i = 1; i < args.size(); ++i)
    if (!shotFlag(shot, args, i)) usage("unknown flag " + args[i]);
  if (shot.out.empty()) usage("--out FILE is needed");
  Finish finish;
  return runShot(std::move(shot), finish);
}
