// lookbook --size WxH --out FILE [--level N] [--seed S] [--script FILE] [--first-meetings] [--seconds T]
//          [--gold N] [--cleared N] [--own CODE]... [--wear CODE]... [--scores] [--no-opener]
//          [--click NAME@T]... [--hold-for-check]
// One picture of the real game in a window: a fresh save set up as asked (gold, cleared levels,
// owned and worn uniforms, a few leaderboard scores), the home screen or a level, timed input
// from a script and clicks on named controls, at a fixed frame time; the frame at T seconds is
// written as PNG. tools/lookbook/lookbook.sh takes every picture of docs/lookbook with it.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/input_script.h"
#include "engine/app/window_app.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/game_service.h"
#include "engine/platform/platform.h"
#include "engine/storage/storage.h"
#include "engine/ui/ui.h"
#include "game/app/build_list.h"
#include "game/app/game_app.h"
#include "game/app/game_options.h"
#include "game/editor/editor_session.h"
#include "game/match/ball.h"
#include "game/menus/daily_entry.h"
#include "game/playscreen/first_meeting.h"
#include "game/proof/level_check.h"
#include "game/services/data_mr.h"
#include "game/services/loading.h"
#include "game/services/platform_config.h"

namespace {

struct Click {
  std::string name;
  float at = 0.0f;
  int phase = 0;  // 0 waiting, 1 pressed, 2 done
};

[[noreturn]] void usage(const std::string& why) {
  std::fprintf(stderr, "lookbook: %s\n", why.c_str());
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  // The editor's check runs its search in a child copy of the running program: this one.
  if (argc > 1 && std::string(argv[1]) == "--check-level")
    return level_check::runCheckChild(std::vector<std::string>(argv + 1, argv + argc), stdout, stderr);
  GameOptions o;
  o.startHome = true;
  o.mute = true;
  o.frameTime = 1.0f / 60.0f;
  o.frameTimeGiven = true;
  std::string out, scriptFile;
  float seconds = 0.5f;
  int gold = 0, cleared = 0;
  std::vector<int> own, wear;
  bool scores = false, noOpener = false, holdForCheck = false;
  std::vector<std::pair<std::string, int>> settings;  // --setting KEY=VALUE
  std::string dailyCache;                             // --daily-cache DIR: levels proven before
  std::vector<Click> clicks;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) usage(a + " needs a value");
      return argv[++i];
    };
    if (a == "--size") {
      const std::string v = next();
      if (std::sscanf(v.c_str(), "%dx%d", &o.width, &o.height) != 2 || o.width < 64 || o.height < 64)
        usage("--size takes WxH");
    } else if (a == "--out") {
      out = next();
    } else if (a == "--level") {
      o.level = std::atoi(next().c_str());
      o.startHome = false;
    } else if (a == "--seed") {
      o.seed = static_cast<uint32_t>(std::atoi(next().c_str()));
    } else if (a == "--script") {
      scriptFile = next();
    } else if (a == "--first-meetings") {
      o.firstMeetings = true;
    } else if (a == "--seconds") {
      seconds = std::strtof(next().c_str(), nullptr);
    } else if (a == "--gold") {
      gold = std::atoi(next().c_str());
    } else if (a == "--cleared") {
      cleared = std::atoi(next().c_str());
    } else if (a == "--own") {
      own.push_back(std::atoi(next().c_str()));
    } else if (a == "--wear") {
      wear.push_back(std::atoi(next().c_str()));
    } else if (a == "--scores") {
      scores = true;
    } else if (a == "--hold-for-check") {
      holdForCheck = true;
    } else if (a == "--no-opener") {
      noOpener = true;
    } else if (a == "--setting") {
      const std::string v = next();
      const size_t eq = v.find('=');
      if (eq == std::string::npos || eq == 0) usage("--setting takes KEY=VALUE");
      settings.emplace_back(v.substr(0, eq), std::atoi(v.c_str() + eq + 1));
    } else if (a == "--today") {
      o.today = next();
      if (!parseDailyDate(o.today)) usage("--today takes YYYY-MM-DD");
    } else if (a == "--daily-cache") {
      dailyCache = next();
    } else if (a == "--click") {
      const std::string v = next();
      const size_t at = v.rfind('@');
      if (at == std::string::npos || at == 0) usage("--click takes NAME@SECONDS");
      clicks.push_back({v.substr(0, at), std::strtof(v.c_str() + at + 1, nullptr)});
    } else {
      usage("unknown flag " + a);
    }
  }
  if (out.empty()) usage("--out FILE is needed");

  std::optional<engine::InputScript> script;
  if (!scriptFile.empty()) {
    auto loaded = engine::InputScript::load(scriptFile);
    if (!loaded) usage(loaded.error().message());
    script = std::move(*loaded);
  }
  auto level = loadStartLevel(o);
  if (!level) usage(level.error().message());

  // A fresh save folder for this picture.
  const std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() / ("orcpass-lookbook-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dataDir);
  std::filesystem::create_directories(dataDir);

  int rc = 0;
  {
    engine::World world;
    editorSession().dataDir = dataDir;
    setUpGameWorld(world, o);
    // As the game: the cards for a player, put away for a script timed without them.
    FirstMeetingCS::SetCardsOn(world, scriptFile.empty() || o.firstMeetings);
    world.setStorage(std::make_unique<engine::Storage>(dataDir));
    engine::Storage& saves = world.storage();
    saves.saveInt(DataMr::Key_GoldAmount, gold);
    saves.saveInt(DataMr::Key_maxClearedLv, cleared);
    for (const auto& [key, value] : settings) saves.setSettingInt(key, value);
    if (!dailyCache.empty()) {
      std::error_code ec;
      std::filesystem::copy(
          dailyCache, dataDir / "daily",
          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing, ec);
      if (ec) usage(dailyCache + ": " + ec.message());
    }
    setDailyToday(o.today.empty() ? std::nullopt : parseDailyDate(o.today));
    for (int code : own) saves.saveBool("u_" + std::to_string(code), true);
    for (int code : wear) saves.saveInt(code >= 100 ? "SELECTED_BOTTUMUKEY" : "SELECTED_TOPUKEY", code);
    if (scores) {
      auto config = loadPlatformConfig();
      const std::string board = config ? config->leaderboardId : std::string();
      int64_t day = 1'766'448'000;  // fixed dates: the picture is the same every day
      for (int s : {12004, 7003, 5002, 3003, 2001, 1002, 1001}) saves.addScore(board, s, day += 86'400);
    }
    world.platform().launchBrowser = false;
    if (noOpener) {
      world.platform().launchBrowser = true;
      world.platform().webOpener = "orcpass-lookbook-no-opener";
    }
    LoadingCS::GoToScene(o.startHome ? kHomeSceneNum : sceneOfLevel((*level)->lvNum),
                         LoadingCS::Route::Direct, &world);
    // Pitch points of a script lie on the level's ground.
    if (script)
      if (BallCS* ball = world.findObjectOfType<BallCS>(true)) script->groundY = ball->fieldGroudPosY;

    // Clicks on named controls, pressed in one frame and let go in the next, as a finger does.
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

    engine::WindowOptions wo;
    wo.title = "orcpass look book";
    wo.width = o.width;
    wo.height = o.height;
    wo.resizable = false;
    wo.audio = false;
    wo.fixedFrameTime = o.frameTime;
    wo.frames = std::max(1, static_cast<int>(seconds / o.frameTime + 0.5f));
    wo.script = script ? &*script : nullptr;
    wo.screenshot = out;
    engine::WindowApp app(wo);
    rc = app.run(world);
    DailyProver::shared().stop();
  }
  std::filesystem::remove_all(dataDir);
  return rc;
}
