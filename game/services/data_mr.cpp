/*
 * Keeps the player's progress in memory as a copy of the stored values: waking fills the copy, the
 * getters answer from it, and a change updates it before writing the key. Changes that build on a
 * held value call SyncWithStore first, so they start from the file's values when storage has read
 * it since the last ReadStore. The met flags have no copy and go to storage each time.
 */
#include "game/services/data_mr.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/storage/storage.h"
#include "game/services/level_stars.h"

namespace {
engine::Storage& store() { return engine::World::current().storage(); }

// A stored value outside what the game can ever write (a file edited by hand, or damaged in a way
// SQLite cannot see) is brought into range, and said so: the file keeps it until the next save.
int32_t loadInRange(const engine::Storage& s, const char* key, int32_t lo, int32_t hi) {
  // An absent key gives 0 with no warning; every caller's range starts at 0, so that is in range.
  if (!s.hasKey(key)) return 0;
  const int32_t v = s.loadInt(key);
  // With a range of 0..3, a stored 7 reads as 3 and a stored -1 as 0.
  const int32_t in = std::clamp(v, lo, hi);
  if (in != v) {
    engine::logWarning(engine::Error{s.file().string(), std::string("key \"") + key + "\"",
                                     "stored value " + std::to_string(v) + " is outside " +
                                         std::to_string(lo) + ".." + std::to_string(hi) + "; read as " +
                                         std::to_string(in)}
                           .message());
  }
  return in;
}
}  // namespace

void DataMr::awake() {
  engine::World& w = gameObject().world();
  if (DataMr* first = RunInstance<DataMr>::in(w); first && first != this) {
    // The home scene brings a store each time it loads; the first one stays.
    w.remove(&gameObject());
    // Leaving here keeps the duplicate from registering itself or reading the storage.
    return;
  }
  RunInstance<DataMr>::set(w, this);
  gameObject().keepAcrossLoads();
  LoadStoredValues();
}

DataMr* DataMr::ForSceneBeingBuilt(engine::World& w) {
  // The woken store comes first because a newly placed duplicate is removed when it wakes, and
  // bonuses set on it would go with it.
  if (DataMr* woken = RunInstance<DataMr>::in(w)) return woken;
  return w.findObjectOfType<DataMr>(true);
}

void DataMr::onDestroy() { RunInstance<DataMr>::clearIf(gameObject().world(), this); }

void DataMr::LoadStoredValues() {
  // Guards only the first read; later reads go from SyncWithStore straight to ReadStore.
  if (_isLoaded) return;
  ReadStore();
  _isLoaded = true;
}

void DataMr::ReadStore() {
  const engine::Storage& s = store();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  _goldAmount = loadInRange(s, Key_GoldAmount, 0, kMax);
  _bestScore = loadInRange(s, Key_BestScore, 0, kMax);
  _clearedMaxLv = loadInRange(s, Key_maxClearedLv, 0, LIMIT_LEVEL);
  for (int lv = 1; lv <= LIMIT_LEVEL; ++lv)
    _levelStars[static_cast<size_t>(lv)] = loadInRange(s, StarsKey(lv).c_str(), 0, kMaxStars);
  _storeLoads = s.loads();
}

void DataMr::SyncWithStore() {
  // A store that could not read its file at start reads it once it can; its values win over
  // what this run counted without them.
  engine::Storage& s = store();
  // The retry comes before the comparison, so a read that succeeds now is noticed in this same
  // call. Callers sync before changing a value, since ReadStore would overwrite the change.
  s.retry();
  if (s.loads() != _storeLoads) ReadStore();
}

void DataMr::SavePlayResult(bool isCleared, int currentLv, int score, int collectedGold) {
  SyncWithStore();
  engine::Storage& s = store();
  const engine::Storage::Batch together(s);
  // Widened so a total near the top of the range stops there instead of wrapping negative.
  const int64_t gold = static_cast<int64_t>(_goldAmount) + collectedGold;
  // 2147483000 held plus 1000 collected stops at 2147483647; a negative sum becomes 0.
  _goldAmount = static_cast<int32_t>(std::clamp<int64_t>(gold, 0, std::numeric_limits<int32_t>::max()));
  s.saveInt(Key_GoldAmount, _goldAmount);
  // Gold is added for a failed play too, but only a clear raises the level, and replaying level 3
  // after clearing 7 leaves 7.
  if (isCleared && _clearedMaxLv < currentLv) {
    _clearedMaxLv = currentLv;
    s.saveInt(Key_maxClearedLv, _clearedMaxLv);
  }
  if (_bestScore < score) {
    _bestScore = score;
    s.saveInt(Key_BestScore, _bestScore);
  }
}

void DataMr::SavePlayEnd(bool isCleared, int currentLv, int score, int collectedGold, int stars) {
  // Must stay open across both calls, or the stars would be written apart from the gold and level.
  const engine::Storage::Batch together(store());
  SavePlayResult(isCleared, currentLv, score, collectedGold);
  SaveLevelStars(currentLv, stars);
}

void DataMr::SaveDailyResult(int collectedGold) {
  SyncWithStore();
  const int64_t gold = static_cast<int64_t>(_goldAmount) + collectedGold;
  _goldAmount = static_cast<int32_t>(std::clamp<int64_t>(gold, 0, std::numeric_limits<int32_t>::max()));
  store().saveInt(Key_GoldAmount, _goldAmount);
}

std::string DataMr::StarsKey(int lv) {
  char key[16];
  // Level 7 gives "Stars_Lv07".
  std::snprintf(key, sizeof key, "Stars_Lv%02d", lv);
  return key;
}

int32_t DataMr::levelStars(int lv) const {
  return lv >= 1 && lv <= LIMIT_LEVEL ? _levelStars[static_cast<size_t>(lv)] : 0;
}

void DataMr::SaveLevelStars(int lv, int stars) {
  if (lv < 1 || lv > LIMIT_LEVEL) return;
  SyncWithStore();
  const int32_t s = std::clamp(stars, 0, kMaxStars);
  int32_t& best = _levelStars[static_cast<size_t>(lv)];
  // Equal or fewer stars write nothing.
  if (s <= best) return;
  best = s;
  store().saveInt(StarsKey(lv).c_str(), best);
}

std::string DataMr::MetKey(std::string_view name) { return "Met_" + std::string(name); }

bool DataMr::HasMet(std::string_view name) const { return store().loadBool(MetKey(name)); }

void DataMr::SaveMet(std::string_view name) {
  if (name.empty() || HasMet(name)) return;
  store().saveBool(MetKey(name), true);
}

int32_t DataMr::TrimPlayLv(int lv) { return std::clamp(lv, 1, static_cast<int>(LIMIT_LEVEL)); }

// Writes the held amount without syncing; the callers here sync before they change it.
void DataMr::SaveGoldAmount() { store().saveInt(Key_GoldAmount, _goldAmount); }

void DataMr::RewardedAdAddGold() {
  SyncWithStore();
  const int64_t gold = static_cast<int64_t>(_goldAmount) + 1000;
  _goldAmount = static_cast<int32_t>(std::min<int64_t>(gold, std::numeric_limits<int32_t>::max()));
  SaveGoldAmount();
}

void DataMr::SpendGold(int amount) {
  SyncWithStore();
  // Spending more than is held is not refused: 500 out of 300 leaves 0. A negative amount adds
  // gold, hence the upper cap.
  const int64_t left = static_cast<int64_t>(_goldAmount) - amount;
  _goldAmount =
      left > 0 ? static_cast<int32_t>(std::min<int64_t>(left, std::numeric_limits<int32_t>::max())) : 0;
  SaveGoldAmount();
}
