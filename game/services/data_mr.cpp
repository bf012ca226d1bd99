#include "game/services/data_mr.h"

#include <algorithm>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/storage/storage.h"

DataMr* DataMr::s_Instance = nullptr;

namespace {
engine::Storage& store() { return engine::World::current().storage(); }
}  // namespace

void DataMr::awake() {
  if (s_Instance && s_Instance != this) {
    // The home scene brings a store each time it loads; the first one stays.
    gameObject().world().remove(&gameObject());
    return;
  }
  s_Instance = this;
  gameObject().keepAcrossLoads();
  LoadStoredValues();
}

void DataMr::onDestroy() {
  if (s_Instance == this) s_Instance = nullptr;
}

void DataMr::LoadStoredValues() {
  if (_isLoaded) return;
  engine::Storage& s = store();
  if (s.hasKey(Key_GoldAmount)) _goldAmount = s.loadInt(Key_GoldAmount);
  if (s.hasKey(Key_BestScore)) _bestScore = s.loadInt(Key_BestScore);
  if (s.hasKey(Key_maxClearedLv)) _clearedMaxLv = s.loadInt(Key_maxClearedLv);
  _isLoaded = true;
}

void DataMr::SavePlayResult(bool isCleared, int currentLv, int score, int collectedGold) {
  engine::Storage& s = store();
  // Widened so a total near the top of the range stops there instead of wrapping negative.
  const int64_t gold = static_cast<int64_t>(_goldAmount) + collectedGold;
  _goldAmount = static_cast<int32_t>(std::clamp<int64_t>(gold, 0, std::numeric_limits<int32_t>::max()));
  s.saveInt(Key_GoldAmount, _goldAmount);
  if (isCleared && _clearedMaxLv < currentLv) {
    _clearedMaxLv = currentLv;
    s.saveInt(Key_maxClearedLv, _clearedMaxLv);
  }
  if (_bestScore < score) {
    _bestScore = score;
    s.saveInt(Key_BestScore, _bestScore);
  }
}

int32_t DataMr::TrimPlayLv(int lv) { return std::clamp(lv, 1, static_cast<int>(LIMIT_LEVEL)); }

void DataMr::SaveGoldAmount() { store().saveInt(Key_GoldAmount, _goldAmount); }

void DataMr::RewardedAdAddGold() {
  const int64_t gold = static_cast<int64_t>(_goldAmount) + 1000;
  _goldAmount = static_cast<int32_t>(std::min<int64_t>(gold, std::numeric_limits<int32_t>::max()));
  SaveGoldAmount();
}

void DataMr::SpendGold(int amount) {
  const int64_t left = static_cast<int64_t>(_goldAmount) - amount;
  _goldAmount =
      left > 0 ? static_cast<int32_t>(std::min<int64_t>(left, std::numeric_limits<int32_t>::max())) : 0;
  SaveGoldAmount();
}
