/*
 * Builds a game world for one level, runs it without a display and lets a test drive it frame by
 * frame. Input calls only queue closures in `pending_`; `step` plays them after the script's
 * events, and the other run helpers advance time through it. The event sink appends each line the
 * game reports to `lines_`, and the query methods parse those lines again on every call. Lookups
 * such as `ball` search the live world each time, so they need a scene that built.
 */
#include "tests/game/scenario/play_test_context.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/render/render_components.h"
#include "engine/storage/storage.h"
#include "engine/ui/ui.h"
#include "game/app/build_list.h"
#include "game/app/game_app.h"
#include "game/match/ball.h"
#include "game/match/game_events.h"
#include "game/match/kick_line_mark.h"
#include "game/match/play_flow.h"
#include "game/playscreen/play_ui.h"
#include "game/units/player_unit.h"

// A null level file leaves `levelNumber` alone to pick the scene, with no parsed level handed to
// the world setup.
PlayTestContext::PlayTestContext(int level, Options options) : PlayTestContext(nullptr, level, options) {}

std::unique_ptr<PlayTestContext> PlayTestContext::fromJson(const std::string& levelJson, Options options) {
  auto lv = parseLevelFile(levelJson, "test-level.json");
  if (!lv) {
    ADD_FAILURE() << lv.error().message();
    return nullptr;
  }
  // Read before the call below because `std::move(*lv)` empties the level, and the order in which
  // arguments are evaluated is not fixed.
  int n = lv->lvNum;
  // Uses `new` directly since the constructor taking a level file is private, out of reach of
  // `std::make_unique`.
  return std::unique_ptr<PlayTestContext>(
      new PlayTestContext(std::make_shared<const LevelFile>(std::move(*lv)), n, options));
}

PlayTestContext::PlayTestContext(std::shared_ptr<const LevelFile> level, int levelNumber, Options options)
    : options_(options), world_(std::make_unique<engine::World>()) {
  // Installed before the world is set up, so events sent while the scene loads are recorded too.
  // The closure holds `this`, which stays valid because the class cannot be copied.
  GameEvents::setSink([this](const std::string& line) { lines_.push_back(line); });
  GameOptions go;
  go.headless = true;
  go.seed = options.seed;
  go.width = options.width;
  go.height = options.height;
  go.touch = options.touch;
  go.frameTime = options.frameTime;
  std::shared_ptr<SceneBuildLog> builds = setUpGameWorld(*world_, go, level);
  // The store has to be in place before `loadScene`, so that objects reading saves during the load
  // see `dataDir`.
  if (!options.dataDir.empty()) world_->setStorage(std::make_unique<engine::Storage>(options.dataDir));
  world_->loadScene(sceneOfLevel(levelNumber));
  if (!builds->latest) buildError_ = builds->latest.error().message();
  // An empty `buildError_` with `built_` false means no build error was reported but the scene has
  // no ball.
  built_ = buildError_.empty() && world_->findObjectOfType<BallCS>(true) != nullptr;
}

PlayTestContext::~PlayTestContext() {
  // The world goes first, while the sink and `lines_` still exist for events sent during teardown.
  // Left to the members' reverse order, `lines_` would be destroyed before `world_`.
  world_.reset();
  GameEvents::setSink(nullptr);
}

// ---------------------------------------------------------------- input

void PlayTestContext::setScript(const std::string& text) {
  engine::Result<engine::InputScript> parsed = engine::InputScript::parse(text, "test-script");
  if (!parsed) {
    ADD_FAILURE() << parsed.error().message();
    return;
  }
  script_ = std::move(*parsed);
  // The ground height comes from the loaded ball, so the scene must be built before a script is
  // set. A parse failure returns earlier and keeps any previous script.
  script_->groundY = ball().fieldGroudPosY;
}

void PlayTestContext::mouseDown(engine::Vec2 p) {
  // The move comes before the button so that the press lands at `p`, not where the pointer was
  // last.
  pending_.push_back([p](engine::Input& in) {
    in.mouseMove(p);
    in.mouseButton(true);
  });
}

void PlayTestContext::mouseMove(engine::Vec2 p) {
  pending_.push_back([p](engine::Input& in) { in.mouseMove(p); });
}

void PlayTestContext::mouseUp(engine::Vec2 p) {
  pending_.push_back([p](engine::Input& in) {
    in.mouseMove(p);
    in.mouseButton(false);
  });
}

void PlayTestContext::key(engine::Key k, bool down) {
  pending_.push_back([=](engine::Input& in) { in.keyEvent(k, down); });
}

void PlayTestContext::padButton(engine::PadButton b, bool down) {
  pending_.push_back([=](engine::Input& in) { in.padButtonEvent(b, down); });
}

void PlayTestContext::touch(int64_t finger, engine::TouchPhase phase, engine::Vec2 p) {
  pending_.push_back([=](engine::Input& in) { in.touchEvent(finger, phase, p); });
}

engine::Vec2 PlayTestContext::pixelOfPitch(float x, float z) const {
  const engine::Camera* cam = engine::Camera::main();
  if (!cam) {
    ADD_FAILURE() << "no main camera";
    return engine::Vec2(0.0f);
  }
  const engine::Input& in = world_->input();
  engine::Vec3 s =
      cam->worldToScreenPoint(engine::Vec3(x, ball().fieldGroudPosY, z), in.screenWidth(), in.screenHeight());
  // Screen points count y up from the bottom and window pixels count down from the top: at height
  // 720, a screen y of 200 becomes 520.
  return engine::Vec2(s.x, static_cast<float>(in.screenHeight()) - s.y);
}

engine::Vec2 PlayTestContext::pixelOfControl(std::string_view name) const {
  engine::GameObject* g = world_->findByName(name);
  auto* rt = g ? g->getComponent<engine::RectTransform>() : nullptr;
  if (!rt) {
    ADD_FAILURE() << "no shown control named " << name;
    return engine::Vec2(0.0f);
  }
  const engine::Input& in = world_->input();
  engine::Rect r = rt->screenRect(in.screenWidth(), in.screenHeight());
  // Takes the rect's centre, then flips y: with height 720, `r.y` 100 and `r.height` 40 the centre
  // is 120 up, so pixel 600 down.
  return engine::Vec2(r.x + r.width * 0.5f, static_cast<float>(in.screenHeight()) - (r.y + r.height * 0.5f));
}

void PlayTestContext::tapPitch(float x, float z) {
  // Worked out once, so press and release share a pixel even if the camera moves in the frame
  // between them.
  engine::Vec2 p = pixelOfPitch(x, z);
  mouseDown(p);
  step();
  mouseUp(p);
  step();
}

// ---------------------------------------------------------------- running

void PlayTestContext::step() {
  engine::World& w = *world_;
  // The same order as the headless loop: script (at the frame's time), then UI clicks, then the
  // frame's callbacks.
  w.frame(options_.frameTime, [&] {
    if (script_) script_->feed(w, w.time().unscaledTime);
    for (auto& f : pending_) f(w.input());
    // Emptied after playing, so each queued input acts in one frame only.
    pending_.clear();
    engine::UiSystem::processInput();
  });
}

void PlayTestContext::runFrames(int n) {
  for (int i = 0; i < n; ++i) step();
}

void PlayTestContext::runSeconds(float seconds) {
  // Adding 0.5 rounds to the nearest frame: half a second at 1/60 s is 30 frames, even if the
  // division yields 29.99.
  runFrames(static_cast<int>(seconds / options_.frameTime + 0.5f));
}

bool PlayTestContext::runUntil(const std::function<bool()>& done, float maxSeconds) {
  // A limit that rounds to zero frames returns false without ever calling `done`.
  int frames = static_cast<int>(maxSeconds / options_.frameTime + 0.5f);
  for (int i = 0; i < frames; ++i) {
    step();
    if (done()) return true;
  }
  return false;
}

float PlayTestContext::gameTime() const { return world_->time().time; }
long PlayTestContext::frameCount() const { return world_->time().frameCount; }

// ---------------------------------------------------------------- events

std::vector<nlohmann::json> PlayTestContext::events(std::string_view name) const {
  std::vector<nlohmann::json> out;
  for (const std::string& line : lines_) {
    nlohmann::json j = nlohmann::json::parse(line);
    // An empty name keeps every event, which is how `names` gets the full list in order.
    if (name.empty() || j.value("event", "") == name) out.push_back(std::move(j));
  }
  return out;
}

std::optional<nlohmann::json> PlayTestContext::first(std::string_view name) const {
  auto all = events(name);
  if (all.empty()) return std::nullopt;
  return all.front();
}

std::optional<nlohmann::json> PlayTestContext::last(std::string_view name) const {
  auto all = events(name);
  if (all.empty()) return std::nullopt;
  return all.back();
}

std::vector<std::string> PlayTestContext::names() const {
  std::vector<std::string> out;
  for (const auto& j : events("")) out.push_back(j.value("event", ""));
  return out;
}

// ---------------------------------------------------------------- the scene

BallCS& PlayTestContext::ball() const { return *world_->findObjectOfType<BallCS>(true); }
PlayFlowCS& PlayTestContext::flow() const { return *world_->findObjectOfType<PlayFlowCS>(true); }
PlayUiCs& PlayTestContext::ui() const { return *world_->findObjectOfType<PlayUiCs>(true); }
// Returned as a pointer, unlike the references above, so a test can meet a level without aim marks
// and check for null.
KickLineMarkCS* PlayTestContext::aimMarks() const { return world_->findObjectOfType<KickLineMarkCS>(true); }

PlayerUnitCS* PlayTestContext::unit(int index) const {
  // Gives null when the unit at `index` is not a `PlayerUnitCS`.
  return dynamic_cast<PlayerUnitCS*>(ball().TakePlayerUnitCs(index));
}

engine::GameObject* PlayTestContext::object(std::string_view name) const { return world_->findByName(name); }
