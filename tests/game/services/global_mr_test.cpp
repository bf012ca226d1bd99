// The platform services as the game uses them: one rewarded advert loading at a time, failures
// that only free the next request, a watched advert that pays 1000 gold and reloads by itself,
// sign-in started once, scores posted only when signed in (and widened with their sign), the
// store link, the configuration file's checks, and the end of a play posting its score.
#include "game/services/global_mr.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/storage/storage.h"
#include "game/match/ball.h"
#include "game/services/data_mr.h"
#include "game/services/run_managers.h"
#include "tests/game/scenario/play_test_context.h"

// Drives the run's services through short simulated waits and checks what each call leaves behind.
// The GlobalMrTest fixture builds a fresh world for each case, places the managers and gives them
// a known configuration; a case then calls GlobalMr and steps frames with run() so that delayed
// results can arrive. Outcomes are read from the progress store, the world's storage, the game
// service and, through GlobalMrTestAccess, the current advert and its request flag. The
// configuration cases need no world, and the last test plays a real level to its end.
struct GlobalMrTestAccess {
  static bool requested(const GlobalMr& g) { return g._requestedRewardedAd; }
  static const std::shared_ptr<engine::RewardedAd>& ad(const GlobalMr& g) { return g._rewardedAd; }
};

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Each identifier has its own value, so a test can tell which one was used. adTest is left at its
// default, which the advert tests rely on to get "test-unit".
PlatformConfig testConfig() {
  PlatformConfig c;
  c.source = "test";
  c.bundleId = "com.example.orc";
  c.storeUrl = "https://store.example.test/store/apps/details?id=";
  c.testRewardedUnitId = "test-unit";
  c.rewardedUnitId = "real-unit";
  c.leaderboardId = "board-0";
  return c;
}

// Resets the process-wide advert settings around every case (the game service is each world's).
class PlatformStandIns : public ::testing::Test {
 protected:
  // Times are short but still span several frames: at 60 frames a second a load takes about 6 and
  // a showing about 30, so a test can look at the state before and after each.
  void SetUp() override {
    engine::adSettings() = engine::AdSettings{};
    engine::adSettings().loadSeconds = 0.1f;
    engine::adSettings().showSeconds = 0.5f;
  }
  void TearDown() override { engine::adSettings() = engine::AdSettings{}; }
};

// SetUp puts the advert settings in place before the world exists, and TearDown destroys the world
// before resetting them, so no world of this fixture runs on another case's settings.
class GlobalMrTest : public PlatformStandIns {
 protected:
  void SetUp() override {
    PlatformStandIns::SetUp();
    world = std::make_unique<engine::World>();
    placeRunManagers(*world);
    // The managers must be awake before mr() is used, because it dereferences the instance without
    // a check.
    world->flushAwake();
    mr().UseConfig(testConfig());
  }
  void TearDown() override {
    world.reset();
    PlatformStandIns::TearDown();
  }

  GlobalMr& mr() { return *GlobalMr::instance(); }
  // Steps whole frames. The small margin keeps rounding in the sum from adding a frame: run(0.05f)
  // is 3 frames and run(0.2f) is 12.
  void run(float seconds) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) world->frame(kFrame);
  }
  // Gives -1 when there is no progress store, so a missing store can't be mistaken for one holding
  // 0 gold.
  int gold() const { return DataMr::instance() ? DataMr::instance()->goldAmount() : -1; }
  // Scores in the order the storage returns them, which the sign test expects to be highest first.
  std::vector<int64_t> board() const {
    std::vector<int64_t> out;
    for (const auto& e : world->storage().topScores("board-0")) out.push_back(e.score);
    return out;
  }

  std::unique_ptr<engine::World> world;
};

}  // namespace

TEST_F(GlobalMrTest, OneInstanceKeptAcrossLoadsAndClearedWhenTheAppQuits) {
  GlobalMr& a = mr();
  EXPECT_EQ(a.gameObject().name(), "GlobalMr");
  EXPECT_TRUE(a.gameObject().keptAcrossLoads());
  a.resetedUniform(true);
  // The scene places the managers again, so the load would leave a second GlobalMr if the kept one
  // were not taken into account.
  world->setBuildList({[](engine::World& w) {
    placeRunManagers(w);
    w.createObject("level");
  }});
  world->loadScene(0);
  run(0.05f);
  EXPECT_EQ(GlobalMr::instance(), &a);
  EXPECT_EQ(world->findObjectsOfType<GlobalMr>(true).size(), 1u) << "a scene load places no second one";
  EXPECT_TRUE(GlobalMr::instance()->resetedUniform()) << "the flag holds for the whole run";
  world->quit();
  // Cleared on quit, and asking afterwards creates nothing.
  EXPECT_EQ(GlobalMr::instance(), nullptr);
  // The object itself is still in the world after quit, so the count stays 1; a 2 would mean that
  // asking for the instance had made another.
  EXPECT_EQ(world->findObjectsOfType<GlobalMr>(true).size(), 1u);
}

TEST_F(GlobalMrTest, TwoRequestsLoadOneAdvert) {
  mr().RequestRewardAd();
  // A copy of the shared pointer, so comparing it later shows whether a request replaced the
  // advert object.
  const auto first = GlobalMrTestAccess::ad(mr());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->unitId(), "test-unit") << "the test unit while adverts are in test mode";
  mr().RequestRewardAd();
  EXPECT_EQ(GlobalMrTestAccess::ad(mr()), first) << "the second request starts nothing";
  EXPECT_FALSE(mr().VerifyReadyRewardAd());
  run(0.2f);
  EXPECT_TRUE(mr().VerifyReadyRewardAd());
  // A successful load does not clear the request flag; it stays set while the advert waits to be
  // shown.
  EXPECT_TRUE(GlobalMrTestAccess::requested(mr()));
}

TEST_F(GlobalMrTest, TheRealUnitOutsideTestMode) {
  PlatformConfig c = testConfig();
  c.adTest = false;
  mr().UseConfig(c);
  mr().RequestRewardAd();
  EXPECT_EQ(GlobalMrTestAccess::ad(mr())->unitId(), "real-unit");
}

TEST_F(GlobalMrTest, AFailedLoadFreesTheNextRequestWhichLoadsAgain) {
  // Must be set before the request. It applies to one load only, which is why the second request
  // below succeeds without resetting it.
  engine::adSettings().failNextLoad = true;
  mr().RequestRewardAd();
  run(0.2f);
  EXPECT_FALSE(GlobalMrTestAccess::requested(mr()));
  EXPECT_FALSE(mr().VerifyReadyRewardAd());
  // Holding the failed advert keeps its memory in use, so the new one can't land at the same
  // address and make the comparison below meaningless.
  const auto failed = GlobalMrTestAccess::ad(mr());
  mr().RequestRewardAd();
  EXPECT_NE(GlobalMrTestAccess::ad(mr()), failed);
  run(0.2f);
  EXPECT_TRUE(mr().VerifyReadyRewardAd());
}

TEST_F(GlobalMrTest, ShowingWithoutALoadedAdvertOnlyFreesTheNextRequest) {
  mr().ShowRewardAd();  // nothing requested yet: nothing to show
  run(0.05f);
  mr().RequestRewardAd();
  mr().ShowRewardAd();  // still loading
  // Only 3 frames, about 0.05 s of the 0.1 s load, so the flag is cleared by the early show and
  // not by the load ending.
  run(0.05f);
  EXPECT_FALSE(GlobalMrTestAccess::requested(mr()));
  EXPECT_EQ(gold(), 0);
}

TEST_F(GlobalMrTest, AWatchedAdvertPaysAThousandAndTheNextOneLoadsByItself) {
  mr().RequestRewardAd();
  run(0.2f);
  ASSERT_TRUE(mr().VerifyReadyRewardAd());
  const auto watched = GlobalMrTestAccess::ad(mr());
  mr().ShowRewardAd();
  // 0.3 s of the 0.5 s showing: the advert is still open, so no gold may have been paid yet.
  run(0.3f);
  EXPECT_EQ(gold(), 0) << "paid when the advert ends";
  // Stops on the very frame the gold arrives. The next advert needs another 0.1 s to load, so it
  // can still be seen requested but not ready; a fixed longer wait could miss that state.
  for (int i = 0; i < 30 && gold() == 0; ++i) world->frame(kFrame);
  EXPECT_EQ(gold(), 1000);
  EXPECT_EQ(world->storage().loadInt(DataMr::Key_GoldAmount), 1000);
  const auto next = GlobalMrTestAccess::ad(mr());
  EXPECT_NE(next, watched) << "closing the advert requested a new one";
  EXPECT_TRUE(GlobalMrTestAccess::requested(mr()));
  EXPECT_FALSE(mr().VerifyReadyRewardAd());
  run(0.2f);
  EXPECT_TRUE(mr().VerifyReadyRewardAd());
  EXPECT_EQ(gold(), 1000) << "paid once";
}

TEST_F(GlobalMrTest, EachRewardNotificationPaysOnceAndNoneWithoutAProgressStore) {
  mr().RequestRewardAd();
  const auto ad = GlobalMrTestAccess::ad(mr());
  // Calls the reward callback directly, without showing the advert, so the payment is tested apart
  // from loading and closing. The amount of 5 must still pay 1000.
  ad->onUserEarnedReward(engine::AdReward{"anything", 5.0});
  EXPECT_EQ(gold(), 1000) << "the advert's own amount is not read";
  ad->onUserEarnedReward(engine::AdReward{});
  EXPECT_EQ(gold(), 2000);
  world->remove(&DataMr::instance()->gameObject());
  // Gives the removal frames to take effect; the assertion after it makes sure the last
  // notification really meets no store.
  run(0.05f);
  ASSERT_EQ(DataMr::instance(), nullptr);
  ad->onUserEarnedReward(engine::AdReward{});
  // Read from storage, since gold() would give -1 here. The 2000 from the first two notifications
  // must be unchanged.
  EXPECT_EQ(world->storage().loadInt(DataMr::Key_GoldAmount), 2000) << "dropped";
}

TEST_F(GlobalMrTest, SignInStartsOnceAndAFailedOneIsTriedByTheNextInit) {
  engine::GameService& gs = engine::GameService::instance();
  // Fails one sign-in only, so the retry further down succeeds with no change to the settings.
  gs.settings().failNextSignIn = true;
  mr().InitGameSevice();
  EXPECT_TRUE(mr().Authenticating);
  EXPECT_TRUE(gs.active()) << "initialised and made the active platform";
  // Counting calls from here separates an init that starts a sign-in from one that does nothing;
  // the Authenticating flag alone would look the same for both.
  const int calls = gs.authenticateCalls();
  mr().InitGameSevice();  // under way: nothing
  EXPECT_EQ(gs.authenticateCalls(), calls);
  run(0.1f);
  EXPECT_FALSE(mr().Authenticating);
  EXPECT_FALSE(mr().Authenticated());

  mr().InitGameSevice();  // the failed sign-in is tried again
  EXPECT_EQ(gs.authenticateCalls(), calls + 1);
  run(0.1f);
  EXPECT_TRUE(mr().Authenticated());
  EXPECT_FALSE(mr().Authenticating);
  mr().InitGameSevice();  // signed in: nothing
  EXPECT_EQ(gs.authenticateCalls(), calls + 1);
  EXPECT_FALSE(mr().Authenticating);

  mr().LogOut();
  EXPECT_FALSE(mr().Authenticated());
}

TEST_F(GlobalMrTest, ScoresArePostedOnlyWhenSignedInWithTheirSign) {
  mr().PostScore(77);
  run(0.05f);
  EXPECT_TRUE(board().empty()) << "signed out: nothing posted";
  mr().InitGameSevice();
  run(0.1f);
  ASSERT_TRUE(mr().Authenticated());
  for (int s : {-7, INT_MIN, INT_MAX}) mr().PostScore(s);
  run(0.05f);
  // The exact list also shows that the 77 posted while signed out was dropped and not held back
  // until sign-in. Widened without its sign, -7 would become 4294967289 and rank above INT_MAX,
  // 2147483647.
  EXPECT_EQ(board(), (std::vector<int64_t>{INT_MAX, -7, int64_t{INT_MIN}}))
      << "a negative score is widened with its sign, not as 4294967289";
}

TEST_F(GlobalMrTest, TheLeaderboardShowsOnlyWhenSignedIn) {
  engine::GameService& gs = engine::GameService::instance();
  mr().ShowLeaderBoard();
  mr().ShowAchivement();
  EXPECT_FALSE(gs.leaderboardShown());
  mr().InitGameSevice();
  run(0.1f);
  mr().PostScore(1234);
  run(0.05f);
  mr().ShowLeaderBoard();
  ASSERT_TRUE(gs.leaderboardShown());
  ASSERT_EQ(gs.shownRows().size(), 1u);
  // Compares only the start of the row, its first three fields; what follows the last bar is left
  // open.
  EXPECT_EQ(gs.shownRows()[0].rfind("1|Local player|1234|", 0), 0u) << gs.shownRows()[0];
  // Closed first, so that the check below proves ShowAchivement opens the leaderboard by itself.
  gs.closeLeaderboardUI();
  mr().ShowAchivement();
  EXPECT_TRUE(gs.leaderboardShown());
}

TEST_F(GlobalMrTest, TheRateLinkOpensTheConfiguredStorePage) {
  mr().GoRateUrl();
  ASSERT_EQ(world->platform().openedUrls().size(), 1u);
  EXPECT_EQ(world->platform().openedUrls()[0],
            "https://store.example.test/store/apps/details?id=com.example.orc");
  // With the bundled identifiers.
  auto bundled = loadPlatformConfig();
  ASSERT_TRUE(bundled) << bundled.error().message();
  mr().UseConfig(*bundled);
  mr().GoRateUrl();
  ASSERT_EQ(world->platform().openedUrls().size(), 2u);
  EXPECT_EQ(world->platform().openedUrls()[1], bundled->storeUrl + bundled->bundleId);
  // Without identifiers (a bad file) nothing is opened.
  mr().UseConfig(PlatformConfig{});
  // The count must stay at 2: with an empty configuration the call returns without opening an
  // address.
  mr().GoRateUrl();
  EXPECT_EQ(world->platform().openedUrls().size(), 2u);
}

TEST(PlatformConfigFile, TheBundledFileIsValid) {
  auto c = loadPlatformConfig();
  ASSERT_TRUE(c) << c.error().message();
  EXPECT_EQ(c->storeUrl.rfind("https://", 0), 0u);
  EXPECT_TRUE(c->adTest);
  EXPECT_FALSE(c->leaderboardId.empty());
}

TEST(PlatformConfigFile, EachFaultNamesTheFileAndTheField) {
  // Left without its closing brace so that cases can append fields before closing it. The text is
  // 156 characters long, so parsing it unclosed fails at column 157, just past the end.
  const std::string good =
      R"({"bundleId": "com.orcpass.game", "storeUrl": "https://s.test/store/apps/details?id=",)"
      R"( "testRewardedUnitId": "t", "rewardedUnitId": "r", "leaderboardId": "l")";
  struct Case {
    std::string text;
    // Empty means the text must parse. Otherwise it is the start of the expected message, so the
    // parser's own detail after "not valid JSON (" is not pinned down.
    std::string error;
  };
  const std::vector<Case> cases = {
      {good + "}", ""},
      {good + R"(, "adTest": false})", ""},
      {good, "p.json: line 1, column 157: not valid JSON ("},
      {"[1]", "p.json: not a JSON object"},
      {good + R"(, "colour": 1})", R"(p.json: field "colour": unknown field)"},
      {R"({"storeUrl": "https://s.test/store/apps/details?id=", "testRewardedUnitId": "t",)"
       R"( "rewardedUnitId": "r", "leaderboardId": "l"})",
       R"(p.json: field "bundleId": missing)"},
      {good + R"(, "adTest": "yes"})", R"(p.json: field "adTest": must be true or false)"},
      // The second address used to win silently.
      {good + R"(, "storeUrl": "https://x.test/store/apps/details?id="})",
       R"(p.json: field "storeUrl": the key appears twice)"},
      {"\xEF\xBB\xBF" + good + "}", ""},
  };
  for (const Case& c : cases) {
    auto parsed = parsePlatformConfig(c.text, "p.json");
    if (c.error.empty()) {
      EXPECT_TRUE(parsed) << c.text << ": " << parsed.error().message();
    } else {
      ASSERT_FALSE(parsed) << c.text;
      EXPECT_EQ(parsed.error().message().rfind(c.error, 0), 0u) << parsed.error().message();
    }
  }
  // One field at a time, on an otherwise good file.
  struct FieldCase {
    const char* field;
    // JSON text, not a plain string, so a case can also give a number or null; string values
    // therefore carry their own quotes.
    std::string value;
    std::string error;
  };
  const std::vector<FieldCase> fields = {
      {"storeUrl", R"("http://s.test/store/apps/details?id=")", "must be an https:// address"},
      {"storeUrl", R"("https://s.test/apps?id=")", "must end in \"/store/apps/details?id=\""},
      {"storeUrl", "42", "must be a string"},
      {"bundleId", R"("com.orcpass.game&x=1")", "must be a reverse domain name"},
      {"bundleId", R"("orcpass")", "must be a reverse domain name"},
      {"bundleId", R"("com..game")", "must be a reverse domain name"},
      {"bundleId", R"("com.orc pass")", "must be printable ASCII without spaces"},
      {"leaderboardId", R"("")", "must not be empty"},
      {"rewardedUnitId", "null", "must be a string"},
  };
  for (const FieldCase& f : fields) {
    nlohmann::json doc = nlohmann::json::parse(good + "}");
    // Assigning replaces the good value, so the document keeps one copy of the key and can't trip
    // the duplicate check instead of the one meant.
    doc[f.field] = nlohmann::json::parse(f.value);
    auto parsed = parsePlatformConfig(doc.dump(), "p.json");
    ASSERT_FALSE(parsed) << f.field << " = " << f.value;
    const std::string want = std::string("p.json: field \"") + f.field + "\": " + f.error;
    EXPECT_EQ(parsed.error().message().rfind(want, 0), 0u)
        << parsed.error().message() << "\n  wanted " << want;
  }
}

// The end of a play posts its score when the progress store is there, and not otherwise.
class PlayPostsScore : public PlatformStandIns {};

TEST_F(PlayPostsScore, TheEndOfAPlayPostsTheScoreOnlyWithAProgressStore) {
  for (bool withStore : {true, false}) {
    PlayTestContext ctx(2);
    ASSERT_TRUE(ctx.built());
    ASSERT_NE(GlobalMr::instance(), nullptr) << "the level scene places the run's services";
    GlobalMr& mr = *GlobalMr::instance();
    mr.UseConfig(testConfig());
    mr.InitGameSevice();
    // Removed before the frames below, so the store is gone when the play ends, while sign-in
    // completes in both rounds. The progress store is then the only difference between them.
    if (!withStore) ctx.world().remove(&DataMr::instance()->gameObject());
    ctx.runFrames(5);
    ASSERT_TRUE(mr.Authenticated());
    ASSERT_EQ(DataMr::instance() != nullptr, withStore);
    // Aims 2 units beyond the goal line, in the middle, so the ball is played at the goal and the
    // play comes to a result.
    ctx.tapPitch(0.0f, ctx.ball().fieldEndPosZ() + 2.0f);
    ASSERT_TRUE(ctx.runUntil([&] { return ctx.count("result") > 0; }, 6.0f));
    ctx.runFrames(2);
    const auto scores = ctx.world().storage().topScores("board-0");
    if (withStore) {
      ASSERT_EQ(scores.size(), 1u);
      EXPECT_EQ(scores[0].score, ctx.last("result")->at("score").get<int64_t>());
      EXPECT_EQ(scores[0].score, 1000) << "level 2 starts at 1000 and no pass was received";
    } else {
      EXPECT_TRUE(scores.empty());
    }
  }
}
