#pragma once
// The player's progress for the whole run and on the device: gold, the highest cleared level
// (and so the highest playable one), the best score, and the uniforms' run-speed bonuses for the
// next play. The only writer of the three progress keys; every change is saved at once.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/behaviour.h"
#include "game/services/run_instance.h"

class DataMr : public engine::Behaviour {
 public:
  static constexpr int32_t LIMIT_LEVEL = 30;
  static constexpr const char* Key_maxClearedLv = "maxClearedLv";
  static constexpr const char* Key_GoldAmount = "GoldAmount";
  static constexpr const char* Key_BestScore = "Best_Score";
  // The best stars of level N (0 to 3) are kept under "Stars_LvNN", next to the keys above.
  static std::string StarsKey(int lv);

  // The single store once it has woken, or null: null until the first one is placed, and again
  // once it is removed. Asking never creates one.
  static DataMr* instance() { return RunInstance<DataMr>::get(); }
  // The store a scene being built will play with: the woken one, or, on a run's first scene, the
  // one just placed in it (it wakes after the build; the bonuses set on it now are kept).
  static DataMr* ForSceneBeingBuilt(engine::World& w);

  void awake() override;
  void onDestroy() override;

  int32_t bestScore() const { return _bestScore; }
  int32_t goldAmount() const { return _goldAmount; }
  int32_t openedMaxLv() const { return _clearedMaxLv + 1 > LIMIT_LEVEL ? LIMIT_LEVEL : _clearedMaxLv + 1; }
  int32_t clearedMaxLv() const { return _clearedMaxLv; }

  void SavePlayResult(bool isCleared, int currentLv, int score, int collectedGold);
  // The end of a level's play: SavePlayResult and the level's stars, in one write to the file, so
  // a kill part-way never keeps the gold without the level or the stars.
  void SavePlayEnd(bool isCleared, int currentLv, int score, int collectedGold, int stars);
  // A daily level's play: its gold, and nothing of the level progress or the best score.
  void SaveDailyResult(int collectedGold);
  // Best stars of a level so far (0 to 3); a play's stars are kept when they are more.
  int32_t levelStars(int lv) const;
  void SaveLevelStars(int lv, int stars);
  static int32_t TrimPlayLv(int lv);
  // The kinds of orc the player has met (their first-meeting card was put away), each kept in the
  // save under "Met_" and its name.
  static std::string MetKey(std::string_view name);
  bool HasMet(std::string_view name) const;
  void SaveMet(std::string_view name);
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

  bool _isLoaded = false;
  int32_t _bestScore = 0;
  int32_t _goldAmount = 0;
  int32_t _clearedMaxLv = 0;
  std::array<int32_t, LIMIT_LEVEL + 1> _levelStars{};  // by level number; [0] unused
  int _storeLoads = 0;                                 // the store's loads() when its values were last read
  float _addRunSpeedFromTopU = 0.0f;
  float _addRunSpeedFromBottumU = 0.0f;
};
