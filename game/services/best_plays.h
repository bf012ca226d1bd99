#pragma once
// The best play of each shipped level, kept in the save as its play code (a few hundred bytes):
// most stars, then most received passes; a play replaces the kept one only when it is better.
// The level map offers "Watch best" for a level that has one (HasBestPlay, WatchBestPlay): the
// level scene then replays the code instead of taking the player's input, and the replay stores
// nothing (no progress, gold, score or best).
//
// Saved under "BestPlay_LvNN" (the code, a text), "BestPlayStars_LvNN" and "BestPlayPasses_LvNN"
// (what it earned), the three in one transaction.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/world.h"

struct BestPlay {
  int stars = 0;   // 1 to 3: a goal
  int passes = 0;  // received passes
  std::string code;
};

// Where a level's best play lives in the save.
std::string BestPlayKey(int lv);
std::string BestPlayStarsKey(int lv);
std::string BestPlayPassesKey(int lv);

// The kept best play of a level, if any (a value that is not one, written by hand, is none).
std::optional<BestPlay> LoadBestPlay(engine::World& w, int lv);
// Whether a play with these stars and passes beats `kept` (nothing kept: any goal does).
bool IsBetterPlay(int stars, int passes, const std::optional<BestPlay>& kept);
// Keeps the play when it beats the kept one; true when it was kept.
bool KeepBestPlay(engine::World& w, int lv, int stars, int passes, std::string_view code);

// ---- the level map's calls (on the current world)
// Whether level `lv` has a best play to watch.
bool HasBestPlay(int lv);
bool HasBestPlayIn(engine::World& w, int lv);
// Goes to level `lv` (through the loading scene) to replay its best play; false when it has none.
// Of the current world unless one is given (the start of a run).
bool WatchBestPlay(int lv, engine::World* world = nullptr);

// The replay asked for, until the level's scene takes it (TakeBestPlayWatch).
struct BestPlayWatch {
  int lv = 0;
  std::string code;
};
// The code to replay when level `lv` is being built for a watch; nothing otherwise. Once.
std::optional<std::string> TakeBestPlayWatch(engine::World& w, int lv);
