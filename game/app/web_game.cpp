#ifdef __EMSCRIPTEN__
#include "game/app/web_game.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

#include "engine/app/input_script.h"
#include "engine/app/web_app.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/math/math.h"
#include "engine/platform/platform.h"
#include "engine/platform/web_saves.h"
#include "engine/render/render_components.h"
#include "engine/storage/storage.h"
#include "game/app/build_list.h"
#include "game/app/event_file.h"
#include "game/app/game_app.h"
#include "game/match/ball.h"
#include "game/match/play_flow.h"
#include "game/playscreen/play_ui.h"
#include "game/scenes/level_scene.h"
#include "game/services/data_mr.h"
#include "game/services/loading.h"

namespace {

// Everything a run holds lives here, on the heap: the browser calls back into it every frame
// long after main() has returned.
struct WebGame {
  GameOptions options;
  std::optional<engine::InputScript> script;
  engine::World world;
  EventFile events;  // after the world: it lets go of the world's sink first
  std::unique_ptr<engine::WebApp> app;
  int groundScene = -1;
};

WebGame* g_game = nullptr;

void print(const std::string& line) {
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);  // one console line per event, as it happens
}

float groundOf(engine::World& world) {
  if (BallCS* ball = world.findObjectOfType<BallCS>(true)) return ball->fieldGroudPosY;
  return 0.0f;
}

void frame(void*) {
  WebGame& g = *g_game;
  bool more = g.app->frame();
  if (engine::web_saves::takeWrites()) engine::web_saves::flush();
  if (g.app->frames() == 1) {
    // The page's clock starts at navigation: this is the time to the first frame a player sees.
    char line[96];
    std::snprintf(line, sizeof line, "{\"web\":\"first_frame\",\"since_navigation_ms\":%.1f}",
                  emscripten_get_now());
    print(line);
  }
  if (!more) {
    emscripten_cancel_main_loop();
    // What --stats prints on the desktop: the median and p99 time between frames.
    auto at = [](std::vector<double> ms, double p) {
      std::sort(ms.begin(), ms.end());
      return ms.empty()
                 ? 0.0
                 : ms[std::min(ms.size() - 1, static_cast<size_t>(p * static_cast<double>(ms.size())))];
    };
    const std::vector<double>& ms = g.app->frameTimes();
    const engine::DrawCallStats& calls = g.app->drawCalls();
    char line[320];
    std::snprintf(
        line, sizeof line,
        "{\"web\":\"stopped\",\"frames\":%d,\"median_ms\":%.2f,\"p99_ms\":%.2f,\"first_frame_ms\":%.1f,"
        "\"work_median_ms\":%.2f,\"draw_calls_mean\":%.1f,\"draw_calls_max\":%d}",
        g.app->frames(), at(ms, 0.5), at(ms, 0.99), g.app->firstFrameMs(), at(g.app->workTimes(), 0.5),
        calls.frames > 0 ? calls.total / calls.frames : 0.0, calls.max);
    print(line);
  }
}

}  // namespace

int runWebGame(const GameOptions& given) {
  GameOptions o = given;
  // A shared level or play that cannot be read: the page says why and opens home instead.
  std::optional<PlayCode> played;
  std::string refused;
  if (auto play = takePlayCode(o); !play) {
    refused = play.error().message();
  } else {
    played = std::move(*play);
  }
  if (refused.empty() && !o.levelCode.empty())
    if (auto lv = loadStartLevel(o); !lv) refused = lv.error().message();
  if (!refused.empty()) {
    std::fprintf(stderr, "%s\n", refused.c_str());
    o.levelCode.clear();
    o.playCode.clear();
    o.startHome = true;
    played.reset();
  }
  auto loaded = loadStartLevel(o);
  if (!loaded) {
    std::fprintf(stderr, "%s\n", loaded.error().message().c_str());
    return 2;
  }
  std::shared_ptr<const LevelFile> level = *loaded;
  auto* g = new WebGame;  // lives as long as the page
  g->options = o;
  if (!o.script.empty()) {
    engine::Result<engine::InputScript> script = engine::InputScript::load(o.script);
    if (!script) {
      std::fprintf(stderr, "%s\n", script.error().message().c_str());
      delete g;
      return 2;
    }
    g->script = std::move(*script);
  } else if (played) {
    g->script = played->script;
  }
  // The page reads the game's events from its console, one JSON line each, as --events writes them.
  g->events.listen(g->world);
  g->events.onLine = [](const std::string& line) { print(line); };

  engine::World& world = g->world;
  setUpGameWorld(world, o, ownLevel(o) ? level : nullptr);
  // As on the desktop: a scripted run's timings and a shared play were taken without cards.
  FirstMeetingCS::SetCardsOn(world,
                             ((!g->script && o.playCode.empty()) || o.firstMeetings) && !o.noFirstMeetings);
  world.platform().launchBrowser = true;
  engine::web_saves::install();
  const std::string folder = engine::web_saves::folder();
  if (folder.empty()) {
    // The browser gave no storage: play on, nothing is kept.
    world.setStorage(engine::Storage::inMemoryStore());
    engine::web_saves::warn(
        "This browser keeps no saves here (private mode or storage refused): progress is lost when the page "
        "closes.");
  } else {
    world.setStorage(std::make_unique<engine::Storage>(folder));
  }
  if (played) {
    usePlayBonuses(world, played->bonuses);
    markSharedPlayReplay(world);
  }
  if (!refused.empty()) engine::web_saves::warn("This link's code cannot be read: " + refused);
  const engine::Storage& store = world.storage();
  char line[200];
  std::snprintf(line, sizeof line, "{\"web\":\"saves\",\"kept\":%s,\"gold\":%d,\"maxClearedLv\":%d}",
                store.inMemory() ? "false" : "true", store.loadInt(DataMr::Key_GoldAmount),
                store.loadInt(DataMr::Key_maxClearedLv));
  print(line);

  LoadingCS::GoToScene(o.startHome ? kHomeSceneNum : sceneOfLevel(level->lvNum), LoadingCS::Route::Direct,
                       &world);
  g->groundScene = world.currentScene();
  if (g->script) g->script->groundY = groundOf(world);

  engine::WebOptions wo;
  wo.frames = o.frames;
  wo.script = g->script ? &*g->script : nullptr;
  wo.audio = !o.mute;
  // A --stats run times what each frame costs, drawing included (the browser's frame rate would
  // otherwise hide it behind the display's).
  wo.waitForDraw = o.stats;
  wo.partsPerDraw = o.partsPerDraw;
  if (o.frameTimeGiven) wo.fixedFrameTime = o.frameTime;
  // Otherwise the game goes in whole steps of the frame time plays are made at, at any display
  // rate, so a play made here can be kept and played back exactly.
  else
    wo.stepTime = 1.0f / 60.0f;
  g->app = std::make_unique<engine::WebApp>(wo);
  g->app->afterFrame = [g] {
    if (!g->script || g->world.currentScene() == g->groundScene) return;
    g->groundScene = g->world.currentScene();
    g->script->groundY = groundOf(g->world);
  };
  // A hidden tab pauses a running play, as a phone does when the app goes away.
  g->app->onFocusLost = [g] {
    if (PlayUiCs* ui = g->world.findObjectOfType<PlayUiCs>())
      if (ui->currentState() == PlayingState::InputStarted) ui->ActBtnPause();
  };
  if (engine::Status started = g->app->start(world); !started) {
    const std::string why = started.error().message();
    std::fprintf(stderr, "orcpass: %s\n", why.c_str());
    engine::web_saves::warn("This browser cannot draw the game: " + why);
    return 1;
  }
  g_game = g;
  // The browser's animation frames drive the game; main() returns and the page lives on.
  emscripten_set_main_loop_arg(frame, nullptr, 0, 0);
  return 0;
}

extern "C" {

// Page pixels (CSS, origin top-left of the canvas) of a pitch point, through the main camera:
// the page's tests touch a team-mate with it. Writes -1, -1 when there is no camera.
EMSCRIPTEN_KEEPALIVE void orc_web_pitch_to_page(float x, float z, float* out) {
  out[0] = out[1] = -1.0f;
  if (!g_game) return;
  engine::World& world = g_game->world;
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  const engine::Input& in = world.input();
  engine::Vec3 s = cam->worldToScreenPoint({x, groundOf(world), z}, in.screenWidth(), in.screenHeight());
  double cssW = 0.0, cssH = 0.0;
  emscripten_get_element_css_size("#canvas", &cssW, &cssH);
  const float kx =
      in.screenWidth() > 0 ? static_cast<float>(cssW) / static_cast<float>(in.screenWidth()) : 1.0f;
  const float ky =
      in.screenHeight() > 0 ? static_cast<float>(cssH) / static_cast<float>(in.screenHeight()) : 1.0f;
  out[0] = s.x * kx;
  out[1] = (static_cast<float>(in.screenHeight()) - s.y) * ky;
}

// The page is hidden or going away (another tab, a reload, a closed tab, a phone's home screen):
// the browser may end it without another frame. As the desktop does on quit, pause a running
// play and store a play whose end is decided, then flush at once.
EMSCRIPTEN_KEEPALIVE void orc_web_page_hidden() {
  if (!g_game) return;
  engine::World& world = g_game->world;
  if (PlayUiCs* ui = world.findObjectOfType<PlayUiCs>())
    if (ui->currentState() == PlayingState::InputStarted) ui->ActBtnPause();
  if (PlayFlowCS* flow = world.findObjectOfType<PlayFlowCS>()) flow->StoreDecidedResult();
  if (engine::web_saves::takeWrites()) engine::web_saves::flush();
}

// Frames run so far (the page's tests see the game go on).
EMSCRIPTEN_KEEPALIVE int orc_web_frames() { return g_game && g_game->app ? g_game->app->frames() : 0; }

}  // extern "C"
#endif
