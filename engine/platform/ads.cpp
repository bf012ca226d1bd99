/*
 * Plays local rewarded adverts as a small state machine driven by frame time. load() and show()
 * only set a state, a countdown or a flag and put the advert on the overlay's list. The overlay's
 * update then ticks each listed advert, which runs the handlers when a countdown ends, and drops
 * those with nothing left to deliver. The list holds weak pointers, so the caller must keep an
 * advert alive to hear from it.
 */
#include "engine/platform/ads.h"

#include <cmath>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/platform/overlay_ui.h"
#include "engine/ui/ui.h"

namespace engine {

namespace {

float envSeconds(const char* name, float fallback) {
  const char* v = std::getenv(name);
  if (!v || !*v) return fallback;
  char* end = nullptr;
  const float s = std::strtof(v, &end);
  // Rejects text without a number, trailing characters such as "2s", and NaN, which fails the
  // negated comparison.
  if (end == v || *end != '\0' || !(s >= 0.0f) || s > 600.0f) {
    logWarning(std::string(name) + ": not a number of seconds from 0 to 600; ignored");
    return fallback;
  }
  return s;
}

// Ticks the adverts that have something to deliver and draws the one on screen. One per World,
// kept across scene loads so a scene switch neither cuts an advert short nor loses a load.
class AdOverlay : public Behaviour {
 public:
  std::vector<std::weak_ptr<RewardedAd>> ads;
  Ref<GameObject> screen;
  Ref<UiText> countdown;

  void update() override {
    const float dt = World::current().time().unscaledDeltaTime;
    const RewardedAd* onScreen = nullptr;
    // By index: a notification may start another advert, which joins this list.
    for (size_t i = 0; i < ads.size(); ++i) {
      std::shared_ptr<RewardedAd> ad = ads[i].lock();
      if (!ad) continue;
      ad->tick(dt);
      if (ad->state() == RewardedAd::State::Showing) onScreen = ad.get();
    }
    // Erasing waits until the loop is over so that indices stay valid while handlers run. A loaded
    // advert is not busy and leaves the list here; show() puts it back.
    std::erase_if(ads, [](const std::weak_ptr<RewardedAd>& w) {
      auto ad = w.lock();
      return !ad || !ad->busy();
    });
    refresh(onScreen);
  }

  void refresh(const RewardedAd* onScreen) {
    GameObject* s = screen.get();
    if (!s) return;
    if (s->activeSelf() != (onScreen != nullptr)) s->setActive(onScreen != nullptr);
    if (!onScreen) return;
    if (UiText* t = countdown.get()) {
      // Rounded up, so 2.3 seconds left reads 3.
      const int left = static_cast<int>(std::ceil(onScreen->remainingSeconds()));
      // Rebuilt only when the number changes.
      if (left != shownLeft_) {
        shownLeft_ = left;
        t->text = "Reward in " + std::to_string(left < 0 ? 0 : left);
      }
    }
  }

 private:
  int shownLeft_ = -1;
};

AdOverlay& overlay() {
  World& w = World::current();
  if (auto* o = w.findObjectOfType<AdOverlay>(true)) return *o;
  GameObject& g = w.createObject("AdOverlay");
  g.keepAcrossLoads();
  auto& o = g.addComponent<AdOverlay>();
  GameObject& screen = overlay_ui::makeOverlay(g, "AdScreen", {0.02f, 0.02f, 0.05f, 0.88f});
  GameObject& box =
      overlay_ui::addPanel(screen, "AdBox", {420.0f, 220.0f}, {0.15f, 0.18f, 0.3f, 1.0f}).gameObject();
  overlay_ui::addText(box, "AdTitle", {0.5f, 0.68f}, {400.0f, 60.0f}, 48, "Advert", {1.0f, 0.85f, 0.2f, 1.0f})
      .bold = true;
  o.countdown = &overlay_ui::addText(box, "AdCountdown", {0.5f, 0.3f}, {400.0f, 40.0f}, 26, "");
  o.screen = &screen;
  return o;
}

}  // namespace

AdSettings& adSettings() {
  static AdSettings s = [] {
    AdSettings d;
    // Runs on the first call only; values written later through the returned reference stay.
    d.loadSeconds = envSeconds("ORCPASS_AD_LOAD_SECONDS", d.loadSeconds);
    d.showSeconds = envSeconds("ORCPASS_AD_SHOW_SECONDS", d.showSeconds);
    if (const char* f = std::getenv("ORCPASS_AD_FAIL_LOADS")) d.failAllLoads = std::string_view(f) == "1";
    return d;
  }();
  return s;
}

std::shared_ptr<RewardedAd> RewardedAd::create(std::string unitId) {
  // The constructor is private, which rules out make_shared. Shared ownership is required by
  // weak_from_this() and shared_from_this() below.
  return std::shared_ptr<RewardedAd>(new RewardedAd(std::move(unitId)));
}

RewardedAd::~RewardedAd() = default;

void RewardedAd::enqueueOnLoop() {
  AdOverlay& o = overlay();
  // An advert listed twice would be ticked twice a frame and count down at double speed.
  for (const auto& w : o.ads)
    if (w.lock().get() == this) return;
  o.ads.push_back(weak_from_this());
}

void RewardedAd::load(const AdRequest&) {
  if (state_ != State::Idle) return;
  AdSettings& s = adSettings();
  // The outcome is fixed when loading starts, so changing the settings during the wait does not
  // alter it.
  loadFails_ = s.failAllLoads || s.failNextLoad || unitId_.empty();
  s.failNextLoad = false;
  state_ = State::Loading;
  remaining_ = s.loadSeconds;
  enqueueOnLoop();
}

void RewardedAd::show() {
  if (state_ == State::Loaded) {
    state_ = State::Showing;
    remaining_ = adSettings().showSeconds;
  } else {
    // The state is left alone: a show() during loading reports its failure on the next tick and
    // the load still goes on. Repeated calls before that tick give one notification.
    showFailPending_ = true;
  }
  enqueueOnLoop();
}

void RewardedAd::tick(float unscaledDt) {
  // Held so a handler that drops the last other owner does not end this call early.
  std::shared_ptr<RewardedAd> self = shared_from_this();
  if (showFailPending_) {
    // Cleared before the handler runs, so a show() made inside it is kept for the next tick.
    showFailPending_ = false;
    if (onAdFailedToShow) onAdFailedToShow("the advert is not loaded");
  }
  if (state_ == State::Loading) {
    remaining_ -= unscaledDt;
    // With 0.3 seconds to load and frames of 0.25, the first tick leaves 0.05 and the second
    // delivers. Even a zero wait is delivered from a tick, not from load().
    if (remaining_ > 0.0f) return;
    remaining_ = 0.0f;
    if (loadFails_) {
      state_ = State::FailedToLoad;
      if (onAdFailedToLoad) onAdFailedToLoad(unitId_.empty() ? "no advert unit" : "no advert to show");
    } else {
      state_ = State::Loaded;
      if (onAdLoaded) onAdLoaded();
    }
  } else if (state_ == State::Showing) {
    remaining_ -= unscaledDt;
    if (remaining_ > 0.0f) return;
    remaining_ = 0.0f;
    // Set before the handlers, which therefore see the advert as finished; the reward comes before
    // the close.
    state_ = State::Closed;
    if (onUserEarnedReward) onUserEarnedReward(AdReward{});
    if (onAdClosed) onAdClosed();
  }
}

}  // namespace engine
