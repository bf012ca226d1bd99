#include "game/app/game_app.h"

#include <ctime>
#include <filesystem>
#include <optional>

#include "engine/app/headless_app.h"
#include "engine/app/input_script.h"
#include "engine/app/quit_signal.h"
#include "engine/app/window_app.h"
#include "engine/audio/audio.h"
#include "engine/backend/sdl_system.h"
#include "engine/core/file_read.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/game_service.h"
#include "engine/platform/platform.h"
#include "engine/storage/folder_lock.h"
#include "engine/storage/storage.h"
#include "game/app/build_list.h"
#include "game/app/event_file.h"
#include "game/editor/editor_session.h"
#include "game/editor/my_levels.h"
#include "game/levels/level_code.h"
#include "game/levels/play_code.h"
#include "game/look/look_data.h"
#include "game/match/ball.h"
#include "game/match/game_events.h"
#include "game/match/play_flow.h"
#include "game/menus/daily_entry.h"
#include "game/menus/home_scene.h"
#include "game/meta/uniform_table.h"
#include "game/playscreen/first_meeting.h"
#include "game/playscreen/play_ui.h"
#include "game/proof/daily_proof.h"
#include "game/scenes/framing_meter.h"
#include "game/scenes/level_scene.h"
#include "game/services/best_plays.h"
#include "game/services/loading.h"
#include "game/services/platform_config.h"

namespace {

// Headless runs without --frames stop this long after the result dialog opens, or at the cap.
constexpr int kFramesAfterResult = 120;
constexpr int kHeadlessFrameCap = 36000;

void print(std::FILE* f, const std::string& line) {
  std::fputs(line.c_str(), f);
  std::fputc('\n', f);
}

// The ground height of the level on screen: scripted "pitch X Z" points lie on it.
float groundOf(engine::World& world) {
  if (BallCS* ball = world.findObjectOfType<BallCS>(true)) return ball->fieldGroudPosY;
  return 0.0f;
}

// The bundled tables the run reads after its start, each checked as strictly as a level file.
engine::Status checkContentFiles() {
  if (auto uniforms = loadBundledUniformTable(); !uniforms) return uniforms.error();
  if (auto platform = loadPlatformConfig(); !platform) return platform.error();
  return {};
}

// The local calendar day, for the daily entry.
std::optional<DailyDate> systemToday() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  if (!localtime_r(&now, &tm)) return std::nullopt;
  char buf[16];
  if (!std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm)) return std::nullopt;
  return parseDailyDate(buf);
}

}  // namespace

engine::Result<std::shared_ptr<const LevelFile>> loadStartLevel(const GameOptions& o) {
  if (!o.daily.empty()) {
    const std::optional<DailyDate> date = parseDailyDate(o.daily);
    if (!date) return engine::Error{"--daily", "", "not a date: " + o.daily};
    // The search plays in worlds of its own, each with its own game service: the run's is untouched.
    DailyLevel daily = provenDailyLevel(*date);
    if (!daily.level)
      return engine::Error{"daily/" + o.daily + ".json", "", "no level could be made for this day"};
    return daily.level;
  }
  if (!o.playCode.empty()) {
    engine::Result<PlayCode> play = parsePlayCode(o.playCode, "--play-code");
    if (!play) return play.error();
    return std::make_shared<const LevelFile>(std::move(play->level));
  }
  engine::Result<LevelFile> lv = !o.levelCode.empty()  ? parseLevelCode(o.levelCode, "--level-code")
                                 : o.levelFile.empty() ? loadBundledLevel(o.level)
                                                       : loadLevelFile(o.levelFile);
  if (!lv) return lv.error();
  return std::make_shared<const LevelFile>(std::move(*lv));
}

std::shared_ptr<SceneBuildLog> setUpGameWorld(engine::World& world, const GameOptions& o,
                                              std::shared_ptr<const LevelFile> overrideLevel) {
  installLookData();  // before anything is drawn: the figures' poses, the kits, ball and coin
  PlayWorldSettings settings;
  settings.seed = o.seed;
  settings.width = o.width;
  settings.height = o.height;
  settings.touch = o.touch;
  settings.headless = o.headless;
  std::shared_ptr<SceneBuildLog> builds = setUpPlayWorld(world, settings, overrideLevel);
  // The menus around the level scenes.
  world.setBuildList(makeBuildList(std::move(overrideLevel), builds));
  return builds;
}

engine::Result<std::optional<PlayCode>> takePlayCode(GameOptions& o) {
  if (o.playCode.empty()) return std::optional<PlayCode>();
  engine::Result<PlayCode> play = parsePlayCode(o.playCode, "--play-code");
  if (!play) return play.error();
  o.seed = play->seed;
  // Headless runs step 1/60 s a frame and windows and the page go in whole steps of it, the
  // frame time plays are made at: the replay is exact at the display's own pace.
  return std::optional<PlayCode>(std::move(*play));
}

// Whether the run plays a level of its own rather than the bundled one of its number.
bool ownLevel(const GameOptions& o) {
  return !o.levelFile.empty() || !o.daily.empty() || !o.levelCode.empty() || !o.playCode.empty();
}

int runGame(const GameOptions& given, std::FILE* out, std::FILE* err) {
  if (given.help) {
    std::fputs(gameUsage().c_str(), out);
    return 0;
  }
  if (!given.printLevelCode.empty()) {
    engine::Result<LevelFile> lv = loadLevelFile(given.printLevelCode);
    if (!lv) {
      print(err, lv.error().message());
      return 2;
    }
    print(out, levelCode(*lv));
    return 0;
  }
  GameOptions o = given;
  auto played = takePlayCode(o);
  if (!played) {
    print(err, played.error().message());
    return 2;
  }
  if (o.headless && !o.screenshot.empty()) {
    print(err, "orcpass: flag \"--screenshot\" needs a window; it cannot be used with --headless");
    return 2;
  }

  auto loaded = loadStartLevel(o);
  if (!loaded) {
    print(err, loaded.error().message());
    return 2;
  }
  std::shared_ptr<const LevelFile> level = *loaded;

  std::string error;

  std::optional<engine::InputScript> script;
  if (!o.script.empty()) {
    engine::Result<engine::InputScript> loaded = engine::InputScript::load(o.script);
    if (!loaded) {
      print(err, loaded.error().message());
      return 2;
    }
    script = std::move(*loaded);
  } else if (*played) {
    script = (*played)->script;
  }
  if (o.printPlayCode) {
    engine::Result<std::string> code = playCode(*level, o.seed, *script);
    if (!code) {
      print(err, code.error().message());
      return 2;
    }
    print(out, *code);
    return 0;
  }

  std::filesystem::path dataDir = o.dataDir.empty() ? engine::Storage::defaultDataDir(&engine::sdlPrefPath)
                                                    : std::filesystem::path(o.dataDir);
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec || !std::filesystem::is_directory(dataDir, ec)) {
    print(err, dataDir.string() + ": cannot use this folder for the save file" +
                   (ec ? " (" + ec.message() + ")" : ""));
    return 2;
  }
  if (engine::Status outputs = checkOutputPaths(o, dataDir); !outputs) {
    print(err, outputs.error().message());
    return 2;
  }
  // The content files the run will need later are checked now: a broken one stops the game at
  // the start with its fault, instead of an empty locker or a dead store link in the middle.
  if (engine::Status content = checkContentFiles(); !content) {
    print(err, content.error().message());
    return 2;
  }

  // One game per save folder: two would each write their own totals over the other's. Held until
  // the world (and its store) is gone.
  engine::SaveFolderLock folderLock(dataDir);
  if (folderLock.state() == engine::SaveFolderLock::State::Busy) {
    const std::string line = "orcpass: " + dataDir.string() +
                             ": another copy of the game is using this save folder; close it first";
    print(err, line);
    // Started from a desktop, the player sees no terminal: the line is shown there too.
    if (!o.headless) engine::showStartError(line);
    return 4;
  }
  if (folderLock.state() == engine::SaveFolderLock::State::Unavailable) {
    // Without the lock a second copy would run on the same save unnoticed.
    print(err, "orcpass: " + engine::printable(folderLock.file().string()) +
                   ": cannot open the lock file that keeps a second copy off this save folder (" +
                   folderLock.reason() + ")");
    return 2;
  }

  // The run's world holds the run's state (the events sink, the editor's session, the daily
  // entry's day); the events file after it, so that it lets go of the sink before the world goes.
  engine::World world;
  EventFile events;
  bool resultShown = false;
  events.onLine = [&resultShown](const std::string& line) {
    if (line.find("\"event\":\"result\"") != std::string::npos) resultShown = true;
  };
  if (!o.events.empty()) {
    if (engine::Status opened = events.open(o.events, world); !opened) {
      print(err, opened.error().message());
      return 2;
    }
  } else if (o.headless && o.frames == 0) {
    events.listen(world);
  }

  // The player's own levels live in the save folder; a level opened in a window joins them
  // (once: a file already there under any name is not added again).
  editorSession().dataDir = dataDir;
  if (!o.headless && !o.levelFile.empty()) {
    bool known = false;
    for (const my_levels::Entry& e : my_levels::list(dataDir))
      if (auto a = my_levels::loadText(dataDir, e.name),
          b = engine::readBoundedFile(o.levelFile, kMaxLevelFileBytes, "level file");
          a && b && *a == *b)
        known = true;
    if (!known)
      if (auto added = my_levels::importFile(dataDir, o.levelFile); !added)
        engine::logWarning(added.error().message());
  }

  // The home screen's daily entry: the day asked for, or in a window the system's date, read
  // once here (a headless run stays off the clock and has no entry unless told the day).
  setDailyToday(!o.today.empty() ? parseDailyDate(o.today) : o.headless ? std::nullopt : systemToday());

  std::shared_ptr<SceneBuildLog> builds = setUpGameWorld(world, o, ownLevel(o) ? level : nullptr);
  // A player meets each kind of orc with a card; a script, timed without the cards, does not.
  FirstMeetingCS::SetCardsOn(
      world, ((o.script.empty() && o.playCode.empty()) || o.firstMeetings) && !o.noFirstMeetings);
  world.setStorage(std::make_unique<engine::Storage>(dataDir));
  if (*played) {
    usePlayBonuses(world, (*played)->bonuses);
    markSharedPlayReplay(world);
  }

  if (o.watchBest && !HasBestPlayIn(world, level->lvNum)) {
    print(err, "orcpass: " + dataDir.string() + ": no best play is kept for level " +
                   std::to_string(level->lvNum) + " (clear it first)");
    return 2;
  }
  builds->logErrors = false;
  if (o.watchBest)
    WatchBestPlay(level->lvNum, &world);
  else
    LoadingCS::GoToScene(o.startHome ? kHomeSceneNum : sceneOfLevel(level->lvNum), LoadingCS::Route::Direct,
                         &world);
  builds->logErrors = true;
  if (!builds->latest) {
    print(err, builds->latest.error().message());
    return 2;
  }
  // Pitch points lie on the ground of the level being played: read it again whenever the scene
  // changes (a run that starts at home reaches its level later).
  int groundScene = world.currentScene();
  if (script) script->groundY = groundOf(world);
  auto followGround = [&] {
    if (!script || world.currentScene() == groundScene) return;
    groundScene = world.currentScene();
    script->groundY = groundOf(world);
  };
  // With --stats, how the camera framed the play, frame by frame at the screen's size then.
  FramingMeter framing;
  auto afterFrame = [&] {
    followGround();
    if (o.stats) framing.sample(world, world.input().screenWidth(), world.input().screenHeight());
  };
  auto printFraming = [&] {
    if (const std::string line = framing.line(); o.stats && !line.empty()) print(out, line);
  };

  // A termination signal ends the run like closing the window: a decided play is stored first.
  engine::installQuitSignals();
  int rc = 0;
  int framesRun = 0;
  if (o.headless) {
    engine::HeadlessApp app(world, o.frameTime);
    app.afterFrame = afterFrame;
    if (script) app.setScript(&*script);
    if (o.frames > 0) {
      framesRun = app.run(o.frames);
    } else {
      int after = -1;
      while (framesRun < kHeadlessFrameCap && app.step()) {
        ++framesRun;
        if (resultShown && after < 0) after = 0;
        if (after >= 0 && ++after >= kFramesAfterResult) break;
      }
    }
    if (o.stats) {
      char line[160];
      std::snprintf(line, sizeof line, "frames %d, game time %.3f s, frame time %.6f s, events %ld",
                    framesRun, world.time().exactTime, static_cast<double>(o.frameTime), events.lines());
      print(out, line);
      printFraming();
    }
  } else {
    engine::WindowOptions wo;
    wo.width = o.width;
    wo.height = o.height;
    wo.fullscreen = o.fullscreen;
    wo.frames = o.frames;
    wo.script = script ? &*script : nullptr;
    wo.screenshot = o.screenshot;
    wo.stats = o.stats;
    wo.partsPerDraw = o.partsPerDraw;
    wo.multisample = o.msaa == "on"    ? engine::MultisampleMode::On
                     : o.msaa == "off" ? engine::MultisampleMode::Off
                                       : engine::MultisampleMode::Auto;
    wo.audio = !o.mute;
    // The loading screen's look shows while the renderer gets its shaders ready.
    wo.startCard =
        engine::StartCard{loading_look::kBackground, loading_look::kText, loading_look::kFontSize, true};
    // The game goes in whole steps of the frame time plays are made at, the clock's time banked
    // between them, at any display rate: a play made here is its input, and replays exactly.
    if (o.frameTimeGiven)
      wo.fixedFrameTime = o.frameTime;
    else
      wo.stepTime = 1.0f / 60.0f;
    // Said once the window's loop runs and takes input (its shaders built, the first scene laid
    // out): a test that presses keys or the mouse waits for it instead of for a time, which a
    // loaded machine's start can outlast.
    world.afterInputHook = [&world, previous = world.afterInputHook, said = false]() mutable {
      if (previous) previous();
      if (said || world.time().frameCount < 2) return;
      said = true;
      GameEvents::emit("window_ready");
    };
    engine::WindowApp app(wo);
    app.afterFrame = afterFrame;
    app.onDropFile = [](const std::string& path) { editorSession().droppedFiles.push_back(path); };
    // Leaving the window pauses a running play, as a phone does when the app goes away.
    app.onFocusLost = [&world] {
      if (PlayUiCs* ui = world.findObjectOfType<PlayUiCs>())
        if (ui->currentState() == PlayingState::InputStarted) ui->ActBtnPause();
    };
    // A phone may end an app in the background without another word: pause, and store a play
    // whose end is decided now rather than at the end of its end sequence.
    app.onWillEnterBackground = [&world] {
      if (PlayUiCs* ui = world.findObjectOfType<PlayUiCs>())
        if (ui->currentState() == PlayingState::InputStarted) ui->ActBtnPause();
      if (PlayFlowCS* flow = world.findObjectOfType<PlayFlowCS>()) flow->StoreDecidedResult();
    };
    rc = app.run(world);
    printFraming();
  }
  world.quit();
  // A proof still running has no use now; it stops before its next play.
  DailyProver::shared().stop();
  events.close();
  if (!events.writeError().empty()) {
    print(err, events.writeError());
    if (rc == 0) rc = engine::kExitOutputFailed;
  }
  return rc;
}
