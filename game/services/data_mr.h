#pragma once
// The player's progress for the whole run and on the device: gold, the highest cleared level
// (and so the highest playable one), the best score, and the uniforms' run-speed bonuses for the
// next play. The only writer of the three progress keys; every change is saved at once.
#include <cstdint>

#include "engine/core/behaviour.h"

class DataMr : public engine::Behaviour {
 public:
  static constexpr int32_t LIMIT_LEVEL = 30;
  static constexpr const char* Key_maxClearedLv = "maxClearedLv";
  static constexpr const char* Key_GoldAmount = "GoldAmount";
  static constexpr const char* Key_BestScore = "Best_Score";

  // The single store once it has woken, or null: null until the first one is placed, and again
  // once it is removed. Asking never creates one.
  static DataMr* instance() { return s_Instance; }

  void awake() override;
  void onDestroy() override;

  int32_t bestScore() const { return _bestScore; }
  int32_t goldAmount() const { return _goldAmount; }
  int32_t openedMaxLv() const { return _clearedMaxLv + 1 > LIMIT_LEVEL ? LIMIT_LEVEL : _clearedMaxLv + 1; }
  int32_t clearedMaxLv() const { return _clearedMaxLv; }

  void SavePlayResult(bool isCleared, int currentLv, int score, int collectedGold);
  static int32_t TrimPlayLv(int lv);
  void SaveGoldAmount();
  void RewardedAdAddGold();
  void SpendGold(int amount);

  float addRunSpeedFromTopU() const { return _addRunSpeedFromTopU; }
  void addRunSpeedFromTopU(float v) { _addRunSpeedFromTopU = v; }
  float addRunSpeedFromBottumU() const { return _addRunSpeedFromBottumU; }
  void addRunSpeedFromBottumU(float v) { _addRunSpeedFromBottumU = v; }

 private:
  void LoadStoredValues();
  void ReadStore();
  void SyncWithStore();

  static DataMr* s_Instance;

  bool _isLoaded = false;
  int32_t _bestScore = 0;
  int32_t _goldAmount = 0;
  int32_t _clearedMaxLv = 0;
  int _storeLoads = 0;  // the store's loads() when its values were last read
  float _addRunSpeedFromTopU = 0.0f;
  float _addRunSpeedFromBottumU = 0.0f;
};
