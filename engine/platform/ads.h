#pragma once
// A local stand-in for a rewarded-video advertising SDK. An advert object belongs to one unit id:
// load() fetches an advert (it arrives, or fails, a fraction of a second of unscaled time later),
// show() puts a full-screen advert over the game for a few seconds and then pays the reward and
// closes. Every notification is delivered on the main loop, between the frame's updates, by a
// small object ("AdOverlay") that is kept across scene loads; nothing runs on another thread.
//
// Dropping the last shared_ptr to an advert drops its pending notifications with it.
#include <functional>
#include <memory>
#include <string>

namespace engine {

// Options of an advert request; adverts here take none.
struct AdRequest {};

struct AdReward {
  std::string type = "coins";
  double amount = 1.0;
};

// How the local adverts behave. Tests and headless runs change these; the environment may too
// (ORCPASS_AD_LOAD_SECONDS, ORCPASS_AD_SHOW_SECONDS, ORCPASS_AD_FAIL_LOADS=1), read once on the
// first load.
struct AdSettings {
  float loadSeconds = 0.3f;   // unscaled time from load() to loaded / failed to load
  float showSeconds = 3.0f;   // how long the advert stays on screen
  bool failNextLoad = false;  // the next load fails (then clears itself)
  bool failAllLoads = false;  // every load fails (no network)
};
AdSettings& adSettings();

class RewardedAd : public std::enable_shared_from_this<RewardedAd> {
 public:
  enum class State { Idle, Loading, Loaded, FailedToLoad, Showing, Closed };

  static std::shared_ptr<RewardedAd> create(std::string unitId);
  ~RewardedAd();
  RewardedAd(const RewardedAd&) = delete;
  RewardedAd& operator=(const RewardedAd&) = delete;

  // Notifications, on the main loop. The error texts are for logs.
  std::function<void()> onAdLoaded;
  std::function<void(const std::string& error)> onAdFailedToLoad;
  std::function<void(const std::string& error)> onAdFailedToShow;
  std::function<void(const AdReward&)> onUserEarnedReward;
  std::function<void()> onAdClosed;

  // Starts loading. Ignored unless the advert is idle (one advert object loads once).
  void load(const AdRequest& request);
  bool isLoaded() const { return state_ == State::Loaded; }
  // Shows the loaded advert; when it is not loaded, failed-to-show follows instead.
  void show();

  const std::string& unitId() const { return unitId_; }
  State state() const { return state_; }
  // Something is still to be delivered: loading, on screen, or a failed show not yet told.
  bool busy() const { return state_ == State::Loading || state_ == State::Showing || showFailPending_; }
  // Unscaled seconds of the current step (loading or showing) still to go.
  float remainingSeconds() const { return remaining_; }

  // The main-loop tick; the overlay object calls it every frame with the unscaled frame time.
  void tick(float unscaledDt);

 private:
  explicit RewardedAd(std::string unitId) : unitId_(std::move(unitId)) {}
  void enqueueOnLoop();

  std::string unitId_;
  State state_ = State::Idle;
  float remaining_ = 0.0f;
  bool loadFails_ = false;
  bool showFailPending_ = false;
};

}  // namespace engine
