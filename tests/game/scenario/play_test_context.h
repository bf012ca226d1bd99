#pragma once
// A real level scene to play in a test: build a bundled level or a level given as JSON, feed it
// scripted or direct input, run it for some seconds at a fixed frame time, and read the events,
// the ball, the units and the play screen. Set up, simulate, check.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/input_script.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "game/levels/level_file.h"

class BallCS;
class PlayFlowCS;
class PlayUiCs;
class PlayerUnitCS;
class KickLineMarkCS;

class PlayTestContext {
 public:
  struct Options {
    uint32_t seed = 1;
    int width = 1280;
    int height = 720;
    bool touch = false;
    float frameTime = 1.0f / 60.0f;
    std::string dataDir;  // empty: saves in memory, gone with the context
  };

  // Bundled level N (content/levels/levelNN.json).
  explicit PlayTestContext(int level) : PlayTestContext(level, Options{}) {}
  PlayTestContext(int level, Options options);
  // A level given as the text of a level file (its lvNum picks the scene).
  static std::unique_ptr<PlayTestContext> fromJson(const std::string& levelJson, Options options);
  static std::unique_ptr<PlayTestContext> fromJson(const std::string& levelJson) {
    return fromJson(levelJson, Options{});
  }
  ~PlayTestContext();
  PlayTestContext(const PlayTestContext&) = delete;
  PlayTestContext& operator=(const PlayTestContext&) = delete;

  engine::World& world() { return *world_; }
  bool built() const { return built_; }
  const std::string& buildError() const { return buildError_; }

  // ---- input
  // A script in the input-script format; times are seconds from the start of the run.
  void setScript(const std::string& text);
  // Direct input for the next frame (after the script's events of that frame).
  void mouseDown(engine::Vec2 windowPixel);
  void mouseMove(engine::Vec2 windowPixel);
  void mouseUp(engine::Vec2 windowPixel);
  void touch(int64_t finger, engine::TouchPhase phase, engine::Vec2 windowPixel);
  void key(engine::Key k, bool down);
  void padButton(engine::PadButton b, bool down);
  // Window pixel (origin top-left) of a pitch point (x, z) as the main camera sees it now.
  engine::Vec2 pixelOfPitch(float x, float z) const;
  // Window pixel of the centre of a shown screen control, found by object name.
  engine::Vec2 pixelOfControl(std::string_view name) const;
  // Press and release on a pitch point in two frames (the release frame kicks).
  void tapPitch(float x, float z);

  // ---- running
  void step();
  void runFrames(int n);
  void runSeconds(float seconds);
  // Runs until `done` holds (checked after every frame) or `maxSeconds` of frames have run.
  bool runUntil(const std::function<bool()>& done, float maxSeconds);
  float frameTime() const { return options_.frameTime; }
  float gameTime() const;
  long frameCount() const;

  // ---- events (one JSON object per line, as the --events file has them)
  const std::vector<std::string>& eventLines() const { return lines_; }
  std::vector<nlohmann::json> events(std::string_view name) const;
  int count(std::string_view name) const { return static_cast<int>(events(name).size()); }
  std::optional<nlohmann::json> first(std::string_view name) const;
  std::optional<nlohmann::json> last(std::string_view name) const;
  // Names in order, e.g. to check that a goal comes before the result.
  std::vector<std::string> names() const;

  // ---- the scene
  BallCS& ball() const;
  PlayFlowCS& flow() const;
  PlayUiCs& ui() const;
  PlayerUnitCS* unit(int index) const;
  KickLineMarkCS* aimMarks() const;
  engine::GameObject* object(std::string_view name) const;

 private:
  PlayTestContext(std::shared_ptr<const LevelFile> level, int levelNumber, Options options);

  Options options_;
  std::unique_ptr<engine::World> world_;
  std::optional<engine::InputScript> script_;
  std::vector<std::function<void(engine::Input&)>> pending_;
  std::vector<std::string> lines_;
  bool built_ = false;
  std::string buildError_;
};
