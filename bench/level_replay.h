#pragma once
// Replays a shipped level's known clearing play in this process, frame by frame, exactly as
// `orcpass --headless --level N --seed S --script F` does: the scripts levelcheck wrote for the
// plays in tools/levelcheck/known_plays.txt (kept in tests/e2e/data/events/). Real kicks,
// receivers, opponents, the goal and the end sequence: what a player's frames cost.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "engine/app/headless_app.h"
#include "engine/app/input_script.h"
#include "engine/core/world.h"
#include "game/app/build_list.h"
#include "game/app/game_app.h"
#include "game/match/ball.h"

namespace bench_replay {

inline constexpr float kDt = 1.0f / 60.0f;
// Frames run after the play's end: the end sequence (about 1.1 s) and the result dialog opening.
inline constexpr int kFramesAfterEnd = 90;

inline std::string scriptPath(int level) {
  char name[64];
  std::snprintf(name, sizeof name, "/../tests/e2e/data/events/level%02d.script", level);
  return std::string(ORC_CONTENT_DIR) + name;
}

class LevelReplay {
 public:
  explicit LevelReplay(int level) {
    const std::string path = scriptPath(level);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string first;
    std::getline(std::istringstream(text.str()), first);
    const auto at = first.rfind("seed ");
    GameOptions o;
    o.headless = true;
    o.level = level;
    o.startHome = false;
    o.seed = at == std::string::npos ? 1u : static_cast<uint32_t>(std::stoul(first.substr(at + 5)));
    engine::Result<engine::InputScript> script = engine::InputScript::parse(text.str(), path);
    if (!script) {
      std::fprintf(stderr, "bench: %s\n", script.error().message().c_str());
      std::exit(1);
    }
    script_ = std::move(*script);
    world_ = std::make_unique<engine::World>();
    setUpGameWorld(*world_, o);
    world_->loadScene(sceneOfLevel(level));
    ball_ = world_->findObjectOfType<BallCS>(true);
    script_->groundY = ball_ ? ball_->fieldGroudPosY : 0.0f;
    app_ = std::make_unique<engine::HeadlessApp>(*world_, kDt);
    app_->setScript(&*script_);
  }

  engine::World& world() { return *world_; }
  BallCS* ball() const { return ball_; }
  bool ended() const { return ball_ && ball_->isPlayEnded(); }

  // One frame; false once the play has ended and its end frames have run.
  bool frame() {
    if (afterEnd_ >= kFramesAfterEnd) return false;
    app_->step();
    if (ended()) ++afterEnd_;
    return true;
  }

 private:
  std::unique_ptr<engine::World> world_;
  std::optional<engine::InputScript> script_;
  std::unique_ptr<engine::HeadlessApp> app_;
  BallCS* ball_ = nullptr;
  int afterEnd_ = 0;
};

inline double usSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace bench_replay
