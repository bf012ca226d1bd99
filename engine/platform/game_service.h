#pragma once
// A local stand-in for a platform game service: a client configuration, initialise and activate,
// a local user who signs in (a local player, a frame after asking), score reports to leaderboards
// and the leaderboard screen. The leaderboards are kept on the device, in the storage's scores
// table (top Storage::kScoresKept of each), and shown as an overlay listing rank, player, score and date
// that a tap or click closes. Completion callbacks are delivered on the main loop by a small
// object ("GameServiceOverlay") kept across scene loads.
//
// One service per process, as an SDK's would be; tests call reset() between cases.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/storage.h"

namespace engine {

struct GameServiceClientConfiguration {
  bool savedGames = false;
  bool requestEmail = false;
  std::vector<std::string> scopes;

  class Builder;
};

// Nothing set on it gives the defaults.
class GameServiceClientConfiguration::Builder {
 public:
  Builder& enableSavedGames() {
    config_.savedGames = true;
    return *this;
  }
  Builder& requestEmail() {
    config_.requestEmail = true;
    return *this;
  }
  Builder& addScope(std::string scope) {
    config_.scopes.push_back(std::move(scope));
    return *this;
  }
  GameServiceClientConfiguration build() const { return config_; }

 private:
  GameServiceClientConfiguration config_;
};

// How the local service behaves; tests change these.
struct GameServiceSettings {
  bool failNextSignIn = false;  // the next sign-in fails (then clears itself)
  bool failAllSignIns = false;
  std::string playerName = "Local player";
  // Seconds since 1970 for a score's date; the system clock unless a test sets it.
  std::function<int64_t()> clock;
};

class GameService {
 public:
  static GameService& instance();

  void initialize(const GameServiceClientConfiguration& config);
  // Makes this the platform the social calls below go to. Needs initialize() first.
  void activate();
  bool initialized() const { return initialized_; }
  bool active() const { return active_; }
  const GameServiceClientConfiguration& configuration() const { return config_; }

  // ---- the local user
  // Signs the local player in; `done(success)` is called on the main loop a frame later. Without
  // an active service the sign-in fails. Asking again while a sign-in runs joins it.
  void authenticate(std::function<void(bool success)> done);
  bool authenticated() const { return authenticated_; }
  bool authenticating() const { return signInFrames_ >= 0; }
  const std::string& userName() const { return userName_; }
  // How many times authenticate() was asked (tests check who asks when).
  int authenticateCalls() const { return authenticateCalls_; }
  void signOut();

  // ---- leaderboards
  // Stores the score on the device's board `board` when signed in; `done(success)` on the main loop.
  void reportScore(int64_t score, const std::string& board, std::function<void(bool success)> done);
  std::vector<Storage::ScoreEntry> loadScores(std::string_view board) const;
  // Shows the board's screen over the game; false (and nothing shown) when not signed in.
  bool showLeaderboardUI(const std::string& board);
  bool leaderboardShown() const;
  void closeLeaderboardUI();
  // The texts of the shown board's rows, "rank|name|score|date" each (tests and tools read it).
  std::vector<std::string> shownRows() const;

  GameServiceSettings& settings() { return settings_; }
  // Back to a fresh process: not initialised, signed out, nothing pending, default settings.
  void reset();

  // The main-loop tick; the overlay object calls it every frame.
  void tick();

 private:
  friend class World;  // keeps the one service of each world (runState)
  GameService() = default;
  void post(std::function<void()> fn);
  void finishSignIn();

  GameServiceClientConfiguration config_;
  GameServiceSettings settings_;
  bool initialized_ = false;
  bool active_ = false;
  bool authenticated_ = false;
  std::string userName_;
  int authenticateCalls_ = 0;
  int signInFrames_ = -1;  // frames until the running sign-in completes; -1: none
  std::vector<std::function<void(bool)>> signInCallbacks_;
  std::vector<std::function<void()>> pending_;  // delivered on the next tick
};

// "2026-12-23" in the player's local time.
std::string scoreDate(int64_t secondsSince1970);

}  // namespace engine
