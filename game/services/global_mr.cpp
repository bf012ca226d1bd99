#include "game/services/global_mr.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/platform/overlay_ui.h"
#include "engine/platform/platform.h"
#include "game/services/data_mr.h"

// Also here, for a manager that never woke or whose object goes without onDestroy: the world's
// run state never keeps a pointer to a freed manager.
GlobalMr::~GlobalMr() {
  if (engine::World* w = engine::World::currentOrNull()) RunInstance<GlobalMr>::clearIf(*w, this);
}

void GlobalMr::awake() {
  gameObject().keepAcrossLoads();
  engine::World& w = gameObject().world();
  if (!RunInstance<GlobalMr>::in(w)) RunInstance<GlobalMr>::set(w, this);
  LoadConfig();
}

void GlobalMr::onDestroy() { RunInstance<GlobalMr>::clearIf(gameObject().world(), this); }

void GlobalMr::onApplicationQuit() { RunInstance<GlobalMr>::clearIf(gameObject().world(), this); }

void GlobalMr::LoadConfig() {
  if (_configLoaded) return;
  // Set before the read, so a file that fails is logged once and not tried again by this manager.
  // UseConfig sets it too, so identifiers given before awake are not overwritten by the file.
  _configLoaded = true;
  if (auto c = loadPlatformConfig()) {
    _ids = *c;
  } else {
    engine::logError(c.error().message());
  }
}

void GlobalMr::UseConfig(const PlatformConfig& config) {
  _ids = config;
  _configLoaded = true;
}

void GlobalMr::GoRateUrl() {
  // The same store page on every platform; the platform refuses anything but a web address.
  // A press that opens nothing says so, instead of seeming to be ignored.
  engine::World& w = engine::World::current();
  const bool opened = w.platform().openUrl(URL_ANDROID() + Android_Bundle_ID());
  engine::overlay_ui::showNotice(w, opened ? kRateOpenedNotice : kRateFailedNotice);
}

void GlobalMr::RequestRewardAd() {
  // One advert at a time: while a request is outstanding or its advert is still unused, further
  // calls return here and keep the current one.
  if (_requestedRewardedAd) return;
  const std::string& unit = _isAdTest() ? testRewardedUnitId() : rewardedUnitId();
  _rewardedAd = engine::RewardedAd::create(unit);
  // The advert may report after this manager is gone (a World torn down in between).
  engine::Ref<GlobalMr> self(this);
  _rewardedAd->onAdFailedToLoad = [self](const std::string& e) {
    if (GlobalMr* g = self.get()) g->HandleRewardedAdFailedToLoad(e);
  };
  _rewardedAd->onAdFailedToShow = [self](const std::string& e) {
    if (GlobalMr* g = self.get()) g->HandleRewardedAdFailedToShow(e);
  };
  _rewardedAd->onUserEarnedReward = [self](const engine::AdReward& r) {
    if (GlobalMr* g = self.get()) g->HandleUserEarnedReward(r);
  };
  _rewardedAd->onAdClosed = [self] {
    if (GlobalMr* g = self.get()) g->HandleRewardedAdClosed();
  };
  _rewardedAd->load(engine::AdRequest{});
  _requestedRewardedAd = true;
}

// Frees the slot without asking again, so a device that is offline does not loop through failed
// requests; the next RequestRewardAd call tries afresh.
void GlobalMr::HandleRewardedAdFailedToLoad(const std::string& error) {
  engine::logDebug("rewarded advert failed to load: " + error);
  _requestedRewardedAd = false;
}

void GlobalMr::HandleRewardedAdFailedToShow(const std::string& error) {
  engine::logDebug("rewarded advert failed to show: " + error);
  _requestedRewardedAd = false;
}

void GlobalMr::HandleUserEarnedReward(const engine::AdReward&) {
  // The advert's own reward type and amount do not matter: an advert pays 1000 gold.
  if (DataMr* data = DataMr::instance()) data->RewardedAdAddGold();
}

// A closed advert is spent, so the next one is requested right away. The flag has to be cleared
// first, or RequestRewardAd would return at its guard.
void GlobalMr::HandleRewardedAdClosed() {
  _requestedRewardedAd = false;
  RequestRewardAd();
}

bool GlobalMr::VerifyReadyRewardAd() { return _rewardedAd && _rewardedAd->isLoaded(); }

void GlobalMr::ShowRewardAd() {
  if (_rewardedAd) _rewardedAd->show();
}

bool GlobalMr::Authenticated() const { return engine::GameService::instance().authenticated(); }

void GlobalMr::InitGameSevice() {
  if (Authenticated() || Authenticating) return;
  _config = engine::GameServiceClientConfiguration::Builder().build();
  engine::GameService& service = engine::GameService::instance();
  service.initialize(_config);
  service.activate();
  // Set before LogIn, because the sign-in callback clears it; set afterwards, an immediate answer
  // would leave it true and block later attempts.
  Authenticating = true;
  LogIn();
}

void GlobalMr::LogIn() {
  engine::Ref<GlobalMr> self(this);
  // Whether it worked or not: a failed sign-in is tried again by the next InitGameSevice.
  engine::GameService::instance().authenticate([self](bool) {
    if (GlobalMr* g = self.get()) g->Authenticating = false;
  });
}

void GlobalMr::LogOut() {
  if (Authenticated()) engine::GameService::instance().signOut();
}

void GlobalMr::PostScore(int score) {
  if (!Authenticated()) return;
  engine::GameService::instance().reportScore(static_cast<int64_t>(score), LEADERBOARD_ID_0(), [](bool) {});
}

// With the board id "lb" the result is "lb/daily/" followed by the date. An empty board id gives
// an empty result rather than a bare "/daily/" path.
std::string GlobalMr::DAILY_LEADERBOARD_ID(const std::string& date) const {
  return LEADERBOARD_ID_0().empty() ? std::string() : LEADERBOARD_ID_0() + "/daily/" + date;
}

void GlobalMr::PostDailyScore(const std::string& date, int score) {
  if (!Authenticated() || LEADERBOARD_ID_0().empty()) return;
  engine::GameService::instance().reportScore(static_cast<int64_t>(score), DAILY_LEADERBOARD_ID(date),
                                              [](bool) {});
}

void GlobalMr::ShowLeaderBoard() {
  if (Authenticated()) engine::GameService::instance().showLeaderboardUI(LEADERBOARD_ID_0());
}

void GlobalMr::ShowAchivement() { ShowLeaderBoard(); }

void GlobalMr::UnlockAchievement(int) {}

void GlobalMr::loadFriends() {}
