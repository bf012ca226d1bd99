#include "game/services/best_plays.h"

#include <cstdio>

#include "engine/storage/storage.h"
#include "game/services/data_mr.h"
#include "game/services/level_stars.h"
#include "game/services/loading.h"

namespace {

std::string levelKey(const char* name, int lv) {
  char key[32];
  std::snprintf(key, sizeof key, "%s_Lv%02d", name, lv);
  return key;
}

bool shippedLevel(int lv) { return lv >= 1 && lv <= DataMr::LIMIT_LEVEL; }

// A play code's own prefix: a value without it is not a kept play.
constexpr std::string_view kCodePrefix = "P1.";

}  // namespace

std::string BestPlayKey(int lv) { return levelKey("BestPlay", lv); }
std::string BestPlayStarsKey(int lv) { return levelKey("BestPlayStars", lv); }
std::string BestPlayPassesKey(int lv) { return levelKey("BestPlayPasses", lv); }

std::optional<BestPlay> LoadBestPlay(engine::World& w, int lv) {
  if (!shippedLevel(lv)) return std::nullopt;
  const engine::Storage& s = w.storage();
  BestPlay best;
  best.code = s.loadText(BestPlayKey(lv));
  best.stars = s.loadInt(BestPlayStarsKey(lv), 0);
  best.passes = s.loadInt(BestPlayPassesKey(lv), -1);
  if (best.code.compare(0, kCodePrefix.size(), kCodePrefix) != 0 || best.stars < 1 ||
      best.stars > kMaxStars || best.passes < 0)
    return std::nullopt;
  return best;
}

bool IsBetterPlay(int stars, int passes, const std::optional<BestPlay>& kept) {
  if (stars < 1) return false;  // only a goal is a best play
  if (!kept) return true;
  return stars != kept->stars ? stars > kept->stars : passes > kept->passes;
}

bool KeepBestPlay(engine::World& w, int lv, int stars, int passes, std::string_view code) {
  if (!shippedLevel(lv) || stars > kMaxStars || passes < 0 || code.size() > engine::Storage::kMaxTextBytes ||
      code.compare(0, kCodePrefix.size(), kCodePrefix) != 0)
    return false;
  if (!IsBetterPlay(stars, passes, LoadBestPlay(w, lv))) return false;
  engine::Storage& s = w.storage();
  // The code and what it earned reach the file together: a kill never pairs one play's code
  // with another's stars.
  const engine::Storage::Batch together(s);
  s.saveText(BestPlayKey(lv), code);
  s.saveInt(BestPlayStarsKey(lv), stars);
  s.saveInt(BestPlayPassesKey(lv), passes);
  return true;
}

bool HasBestPlay(int lv) { return HasBestPlayIn(engine::World::current(), lv); }
bool HasBestPlayIn(engine::World& w, int lv) { return LoadBestPlay(w, lv).has_value(); }

bool WatchBestPlay(int lv, engine::World* world) {
  engine::World& w = world ? *world : engine::World::current();
  std::optional<BestPlay> best = LoadBestPlay(w, lv);
  if (!best) return false;
  w.runState<BestPlayWatch>() = {lv, std::move(best->code)};
  if (LoadingCS::GoToScene(sceneOfLevel(lv), LoadingCS::Route::ThroughLoading, &w)) return true;
  w.runState<BestPlayWatch>() = {};
  return false;
}

std::optional<std::string> TakeBestPlayWatch(engine::World& w, int lv) {
  BestPlayWatch* watch = w.findRunState<BestPlayWatch>();
  if (!watch || watch->code.empty()) return std::nullopt;
  // Whatever is built next takes the watch or drops it: a trip elsewhere never leaves one waiting.
  std::optional<std::string> code;
  if (watch->lv == lv) code = std::move(watch->code);
  *watch = {};
  return code;
}
