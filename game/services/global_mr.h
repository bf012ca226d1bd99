#pragma once
// The platform's services for the whole run: the rewarded advert that pays gold, sign-in to the
// game service, the score posted to its leaderboard and the leaderboard screen, and the store page
// link. Also the once-per-run flag the home screen uses to reset the shown uniforms. One instance,
// kept across scene loads; the home and level scenes place it (placeRunManagers).
//
// The identifiers come from content/config/platform.json; a bad file is logged and leaves them
// empty, which quietly turns the services off (no advert loads, nothing is posted or opened).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/platform/ads.h"
#include "engine/platform/game_service.h"
#include "game/services/platform_config.h"
#include "game/services/run_instance.h"

class GlobalMr : public engine::Behaviour {
 public:
  // Shown for a moment when the store page could not be opened.
  static constexpr const char* kRateFailedNotice = "Could not open the store page";
  // And when it was handed to the browser: the press shows it was taken.
  static constexpr const char* kRateOpenedNotice = "Opening the store page in your browser";

  // The single instance once it has woken, or null: asking never creates one, and a caller that
  // finds none skips the service.
  static GlobalMr* instance() { return RunInstance<GlobalMr>::get(); }

  GlobalMr() = default;
  ~GlobalMr() override;
  void awake() override;
  void onDestroy() override;
  void onApplicationQuit() override;

  bool resetedUniform() const { return _resetedUniform; }
  void resetedUniform(bool v) { _resetedUniform = v; }

  // Identifiers (read-only, from the configuration).
  const std::string& Android_Bundle_ID() const { return _ids.bundleId; }
  const std::string& URL_ANDROID() const { return _ids.storeUrl; }
  bool _isAdTest() const { return _ids.adTest; }
  const std::string& testRewardedUnitId() const { return _ids.testRewardedUnitId; }
  const std::string& rewardedUnitId() const { return _ids.rewardedUnitId; }
  const std::string& LEADERBOARD_ID_0() const { return _ids.leaderboardId; }
  // Replaces the identifiers read from the bundled file (tests, other builds).
  void UseConfig(const PlatformConfig& config);

  void GoRateUrl();

  void RequestRewardAd();
  bool VerifyReadyRewardAd();
  void ShowRewardAd();

  bool Authenticated() const;
  void InitGameSevice();
  void LogIn();
  void LogOut();
  void PostScore(int score);
  // A daily level's score goes to the board of its day, apart from the levels' board.
  void PostDailyScore(const std::string& date, int score);
  std::string DAILY_LEADERBOARD_ID(const std::string& date) const;
  void ShowLeaderBoard();
  void ShowAchivement();
  void UnlockAchievement(int achiveNum);
  void loadFriends();

  // A sign-in is under way.
  bool Authenticating = false;

 private:
  void HandleRewardedAdFailedToLoad(const std::string& error);
  void HandleRewardedAdFailedToShow(const std::string& error);
  void HandleUserEarnedReward(const engine::AdReward& reward);
  void HandleRewardedAdClosed();
  void LoadConfig();

  bool _resetedUniform = false;
  bool _configLoaded = false;
  PlatformConfig _ids;
  std::shared_ptr<engine::RewardedAd> _rewardedAd;
  bool _requestedRewardedAd = false;
  engine::GameServiceClientConfiguration _config;

  friend struct GlobalMrTestAccess;
};
