#include "game/scenes/play_world.h"

#include <optional>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/render/render_components.h"
#include "engine/render/scene_parts.h"
#include "game/levels/play_code.h"
#include "game/match/game_events.h"
#include "game/match/play_flow.h"
#include "game/scenes/best_play_watch.h"
#include "game/scenes/level_scene.h"
#include "game/scenes/share_play.h"
#include "game/services/best_plays.h"
#include "game/services/data_mr.h"

namespace {

void buildEmpty(engine::World& w) { engine::addMainCamera(w); }

}  // namespace

uint32_t PlaySeeds::next() {
  // splitmix32 of the run's seed and the count: neighbouring plays get unrelated seeds.
  uint32_t z = runSeed + 0x9E3779B9u * static_cast<uint32_t>(plays);
  z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
  z = (z ^ (z >> 13)) * 0xC2B2AE35u;
  current = plays == 0 ? runSeed : z ^ (z >> 16);
  ++plays;
  return current;
}

namespace {

struct BonusOverride {
  PlayBonuses bonuses;
};

}  // namespace

void usePlayBonuses(engine::World& w, const PlayBonuses& bonuses) {
  w.runState<BonusOverride>().bonuses = bonuses;
}

namespace {
struct SharedPlayReplay {
  bool pending = false;
};
}  // namespace

void markSharedPlayReplay(engine::World& w) { w.runState<SharedPlayReplay>().pending = true; }

void buildLevelOrMissing(engine::World& w, int level, const LevelFile* chosen, SceneBuildLog& log) {
  log.latest = {};
  // Watch best: the kept play's own level, seed and bonuses, its input fed in by the scene.
  std::optional<PlayCode> watched;
  std::string watchedCode;
  if (std::optional<std::string> code = TakeBestPlayWatch(w, level)) {
    watchedCode = *code;
    engine::Result<PlayCode> play = parsePlayCode(*code, BestPlayKey(level));
    if (play && play->level.lvNum == level) {
      watched = std::move(*play);
    } else {
      // Not a play this game can show (a save edited by hand): the level is played instead.
      engine::logWarning(play ? BestPlayKey(level) + ": the kept play is of another level"
                              : play.error().message());
    }
  }
  uint32_t seed = w.runState<PlaySeeds>().next();
  if (watched) seed = watched->seed;
  w.random().seed(seed);
  std::optional<LevelFile> bundled;
  const LevelFile* lv = watched ? &watched->level : chosen;
  if (!lv) {
    if (auto loaded = loadBundledLevel(level)) {
      bundled = std::move(*loaded);
      lv = &*bundled;
    } else {
      log.latest = loaded.error();
    }
  }
  if (!lv) {
    // Nothing to play: an empty pitch-less scene with a camera, and the message in the log.
    engine::addMainCamera(w);
    GameEvents::emit("scene_loaded", {{"scene", sceneOfLevel(level)}, {"level", level}});
  } else {
    log.latest = buildLevelScene(w, *lv);
    // The units read the bonuses when they start, after the build (a watched play brings its own).
    if (const BonusOverride* o = w.findRunState<BonusOverride>(); o && !watched)
      if (DataMr* data = DataMr::ForSceneBeingBuilt(w)) {
        data->addRunSpeedFromTopU(o->bonuses.runSpeedTop);
        data->addRunSpeedFromBottumU(o->bonuses.runSpeedBottom);
      }
    // The shared play itself, once: a Replay after it is the player's own play.
    if (SharedPlayReplay* shared = w.findRunState<SharedPlayReplay>();
        shared && shared->pending && !watched) {
      shared->pending = false;
      if (PlayFlowCS* flow = w.findObjectOfType<PlayFlowCS>(true)) flow->watchedReplay = true;
    }
    if (log.latest && watched) addBestPlayWatch(w, *watched, watchedCode);
    if (log.latest && !watched) addSharePlay(w, *lv, seed);
  }
  if (!log.latest && log.logErrors) engine::logError(log.latest.error().message());
}

std::vector<engine::SceneBuilder> makeLevelBuildList(std::shared_ptr<const LevelFile> override,
                                                     std::shared_ptr<SceneBuildLog> log) {
  if (!log) log = std::make_shared<SceneBuildLog>();
  std::vector<engine::SceneBuilder> list(kEditorScene + 1, buildEmpty);
  for (int level = 1; level <= kLevelCount; ++level)
    list[sceneOfLevel(level)] = [level, override, log](engine::World& w) {
      buildLevelOrMissing(w, level, override && override->lvNum == level ? override.get() : nullptr, *log);
    };
  return list;
}

std::shared_ptr<SceneBuildLog> setUpPlayWorld(engine::World& world, const PlayWorldSettings& s,
                                              std::shared_ptr<const LevelFile> override) {
  world.random().seed(s.seed);
  world.runState<PlaySeeds>().runSeed = s.seed;
  world.input().setScreenSize(s.width, s.height);
  world.input().setTouchPlatform(s.touch);
  world.platform().launchBrowser = !s.headless;
  // Tests read the list of plays; a real run has no use for it and it would grow every kick.
  world.audio().recordHistory = false;
  auto builds = std::make_shared<SceneBuildLog>();
  world.setBuildList(makeLevelBuildList(std::move(override), builds));
  registerLevelTemplates(world);
  return builds;
}
