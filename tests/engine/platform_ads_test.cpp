// The local rewarded adverts: a load arrives (or fails) later on the main loop, a shown advert
// covers the screen with its countdown, pays and closes, also across a scene load and while the
// game is paused; showing one that is not loaded fails; a dropped advert tells nobody anything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/ads.h"
#include "engine/ui/ui.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class AdsTest : public ::testing::Test {
 protected:
  // The settings are shared by the whole process, so they are put back both before and after each
  // test. A one-shot flag left unused by one test would otherwise reach the next.
  void SetUp() override {
    adSettings() = AdSettings{};
    adSettings().loadSeconds = 0.2f;
    adSettings().showSeconds = 1.0f;
  }
  void TearDown() override { adSettings() = AdSettings{}; }

  void run(float seconds) {
    // The small margin absorbs rounding in the summed frame times. Without it a sum just short of
    // the target would add a frame; 0.3 seconds is meant to give 18.
    for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) world.frame(kFrame);
  }

  // Records every notification of an advert, in order.
  std::shared_ptr<RewardedAd> recorded(const std::string& unit) {
    // The callbacks write to this fixture's log through `this`, so they may run only while the
    // fixture exists. The caller holds the returned pointer, and letting go of it drops the
    // advert.
    auto ad = RewardedAd::create(unit);
    ad->onAdLoaded = [this] { log.push_back("loaded"); };
    ad->onAdFailedToLoad = [this](const std::string&) { log.push_back("failed to load"); };
    ad->onAdFailedToShow = [this](const std::string&) { log.push_back("failed to show"); };
    ad->onUserEarnedReward = [this](const AdReward&) { log.push_back("reward"); };
    ad->onAdClosed = [this] { log.push_back("closed"); };
    return ad;
  }

  // Looks among the direct children of the overlay and returns null while no overlay exists. A
  // screen that is found may still be hidden, so callers check its active state separately.
  GameObject* screen() const {
    GameObject* o = world.findByName("AdOverlay");
    if (!o) return nullptr;
    for (Transform* c : o->transform().children())
      if (c->gameObject().name() == "AdScreen") return &c->gameObject();
    return nullptr;
  }
  std::string countdown() const {
    GameObject* s = screen();
    if (!s) return "";
    for (auto* t : world.findObjectsOfType<UiText>(true))
      if (t->gameObject().name() == "AdCountdown") return t->text;
    return "";
  }

  World world;
  std::vector<std::string> log;
};

using Log = std::vector<std::string>;

}  // namespace

TEST_F(AdsTest, ALoadArrivesLaterOnTheMainLoop) {
  auto ad = recorded("unit");
  ad->load(AdRequest{});
  EXPECT_EQ(log, Log{}) << "nothing is told from inside load()";
  EXPECT_FALSE(ad->isLoaded());
  // 0.1 seconds is short of the 0.2 set in `SetUp`. The next run brings the total to 0.25 and past
  // it.
  run(0.1f);
  EXPECT_FALSE(ad->isLoaded()) << "a load takes a while";
  run(0.15f);
  EXPECT_TRUE(ad->isLoaded());
  EXPECT_EQ(log, Log{"loaded"});
  // A second load on the same object must stay silent, even after waiting more than twice the load
  // time.
  ad->load(AdRequest{});
  run(0.5f);
  EXPECT_EQ(log, Log{"loaded"}) << "an advert object loads once";
}

TEST_F(AdsTest, AFailedLoadIsToldOnceAndTheNextAdvertLoads) {
  // Applies to one load: the second advert below loads without the flag being cleared by hand.
  adSettings().failNextLoad = true;
  auto first = recorded("unit");
  first->load(AdRequest{});
  run(0.3f);
  EXPECT_FALSE(first->isLoaded());
  EXPECT_EQ(log, Log{"failed to load"});
  auto second = recorded("unit");
  second->load(AdRequest{});
  run(0.3f);
  EXPECT_TRUE(second->isLoaded());
  // The extra parentheses are needed because the macro would split its arguments at the comma
  // inside the braces.
  EXPECT_EQ(log, (Log{"failed to load", "loaded"}));
}

TEST_F(AdsTest, AnAdvertWithoutAUnitNeverLoads) {
  auto ad = recorded("");
  ad->load(AdRequest{});
  run(0.3f);
  EXPECT_EQ(log, Log{"failed to load"});
}

TEST_F(AdsTest, ShowingAnAdvertThatIsNotLoadedFails) {
  // Covers an advert that was never asked to load and one whose load is still running. Both have
  // to fail the same way.
  for (bool loading : {false, true}) {
    log.clear();
    auto ad = recorded("unit");
    if (loading) ad->load(AdRequest{});
    ad->show();
    EXPECT_EQ(log, Log{}) << "told on the main loop, not from inside show()";
    world.frame(kFrame);
    EXPECT_EQ(log, Log{"failed to show"}) << "loading " << loading;
    EXPECT_FALSE(screen() && screen()->activeSelf());
    run(0.3f);
  }
}

TEST_F(AdsTest, AShownAdvertCoversTheScreenThenPaysAndCloses) {
  auto ad = recorded("unit");
  ad->load(AdRequest{});
  run(0.3f);
  ad->show();
  world.frame(kFrame);
  ASSERT_NE(screen(), nullptr);
  EXPECT_TRUE(screen()->activeInHierarchy());
  // With one second to show, the countdown starts at 1 on the first frame.
  EXPECT_EQ(countdown(), "Reward in 1");
  EXPECT_FALSE(ad->isLoaded()) << "a shown advert is used up";
  // One frame has passed already, so this stops at about 0.92 of the one second. The 0.2 that
  // follows carries it over the end.
  run(0.9f);
  EXPECT_EQ(log, Log{"loaded"}) << "nothing is paid before the advert ends";
  run(0.2f);
  EXPECT_EQ(log, (Log{"loaded", "reward", "closed"}));
  EXPECT_FALSE(screen()->activeSelf());
  run(1.0f);
  EXPECT_EQ(log.size(), 3u) << "paid and closed once";
}

TEST_F(AdsTest, TheAdvertRunsOnWhileTheGameIsPausedAndAcrossASceneLoad) {
  world.setBuildList({[](World& w) { w.createObject("first"); }, [](World& w) { w.createObject("second"); }});
  world.loadScene(0);
  auto ad = recorded("unit");
  ad->load(AdRequest{});
  run(0.3f);
  ad->show();
  // Stops game time, so the countdown can only finish if it follows unscaled time. The runs from
  // here add up to 0.5 + 0.1 + 0.6 = 1.2 seconds, more than the one second needed.
  world.time().timeScale = 0.0f;
  run(0.5f);
  world.loadScene(1);
  run(0.1f);
  ASSERT_NE(world.findByName("second"), nullptr);
  ASSERT_NE(screen(), nullptr) << "the overlay is kept across the load";
  EXPECT_TRUE(screen()->activeInHierarchy());
  run(0.6f);
  EXPECT_EQ(log, (Log{"loaded", "reward", "closed"}));
}

TEST_F(AdsTest, ADroppedAdvertTellsNothing) {
  auto ad = recorded("unit");
  ad->load(AdRequest{});
  // Releases the test's pointer while the load is pending. The wait afterwards is longer than the
  // load time, so a late callback would show up in the log.
  ad.reset();
  run(0.5f);
  EXPECT_EQ(log, Log{});
}

TEST_F(AdsTest, TheOverlaySwallowsClicksMeantForTheGame) {
  // Connects the UI to the frame's input; the tests that do not click leave this out.
  world.afterInputHook = [] { UiSystem::processInput(); };
  GameObject& canvas = world.createObject("GameCanvas");
  canvas.addComponent<Canvas>();
  GameObject& buttonGo = world.createObject("Button", &canvas.transform());
  auto& rt = buttonGo.addComponent<RectTransform>();
  rt.sizeDelta = {800.0f, 800.0f};
  int clicks = 0;
  buttonGo.addComponent<UiButton>().onClick = [&] { ++clicks; };
  world.flushAwake();
  auto click = [&] {
    // A click takes two frames, the press in one and the release in the next, both at the same
    // point.
    world.frame(kFrame, [&] {
      world.input().mouseMove({640.0f, 360.0f});
      world.input().mouseButton(true);
    });
    world.frame(kFrame, [&] { world.input().mouseButton(false); });
  };
  click();
  // Proves that this point really hits the button. Without it, the unchanged count at the end
  // could also mean that the click had missed.
  EXPECT_EQ(clicks, 1);
  auto ad = recorded("unit");
  ad->load(AdRequest{});
  run(0.3f);
  ad->show();
  // `show()` takes effect on the main loop, so one frame is needed before the overlay can catch
  // the click.
  world.frame(kFrame);
  click();
  EXPECT_EQ(clicks, 1) << "the game's button is under the advert";
}
