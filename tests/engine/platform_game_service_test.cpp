// The local game service: sign-in needs an initialised, active service and completes a frame
// later (or fails when told to), scores reach the device's board only when signed in, and the
// leaderboard screen lists rank, score and date, survives a restart and closes on a click.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/game_service.h"
#include "engine/storage/storage.h"
#include "engine/ui/ui.h"
#include "tests/support/temp_dir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

using test_support::TempDir;

// Google Test builds a new fixture for each test, so world and now start fresh, while the service
// comes from a static accessor and is reset on both sides of a test.
class GameServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    service().reset();
    // The lambda captures this and reads now at each call, so a test moves the service's time by
    // changing the field.
    service().settings().clock = [this] { return now; };
  }
  // TearDown runs before the fixture's members are destroyed, so world and now still exist during
  // this reset.
  void TearDown() override { service().reset(); }

  // Asks for the instance on every call instead of keeping a reference, because one test replaces
  // the world halfway through.
  static GameService& service() { return GameService::instance(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world->frame(kFrame);
  }
  void signIn() {
    service().initialize(GameServiceClientConfiguration::Builder().build());
    service().activate();
    service().authenticate({});
    frames(3);
    // A failed ASSERT_TRUE returns from signIn() only; the calling test carries on.
    ASSERT_TRUE(service().authenticated());
  }

  std::unique_ptr<World> world = std::make_unique<World>();
  int64_t now = 1'700'000'000;
};

}  // namespace

TEST_F(GameServiceTest, SignInNeedsAnActiveServiceAndCompletesAFrameLater) {
  std::vector<bool> results;
  auto record = [&](bool ok) { results.push_back(ok); };
  service().authenticate(record);
  frames(3);
  // Exactly one false after three frames: the refusal is reported once, not repeated each frame.
  EXPECT_EQ(results, std::vector<bool>{false}) << "no service set up yet";

  service().initialize(GameServiceClientConfiguration::Builder().build());
  service().activate();
  service().authenticate(record);
  service().authenticate(record);  // joins the running sign-in
  EXPECT_TRUE(service().authenticating());
  EXPECT_FALSE(service().authenticated());
  frames(1);
  EXPECT_FALSE(service().authenticated()) << "a sign-in takes a frame";
  frames(1);
  EXPECT_TRUE(service().authenticated());
  EXPECT_FALSE(service().authenticating());
  // One entry per call, in order: false from the refused try, then a true for each of the two
  // callers that shared one sign-in.
  EXPECT_EQ(results, (std::vector<bool>{false, true, true}));
  EXPECT_FALSE(service().userName().empty());

  service().signOut();
  EXPECT_FALSE(service().authenticated());
}

TEST_F(GameServiceTest, AFailedSignInLeavesTheUserSignedOutUntilTheNextTry) {
  service().initialize(GameServiceClientConfiguration::Builder().build());
  service().activate();
  // The test never clears this flag, yet the second try succeeds, so one attempt must use it up.
  service().settings().failNextSignIn = true;
  std::vector<bool> results;
  service().authenticate([&](bool ok) { results.push_back(ok); });
  frames(3);
  EXPECT_FALSE(service().authenticated());
  service().authenticate([&](bool ok) { results.push_back(ok); });
  frames(3);
  EXPECT_TRUE(service().authenticated());
  EXPECT_EQ(results, (std::vector<bool>{false, true}));
}

TEST_F(GameServiceTest, ScoresReachTheBoardOnlyWhenSignedIn) {
  std::vector<bool> results;
  service().reportScore(50, "board", [&](bool ok) { results.push_back(ok); });
  frames(1);
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_TRUE(service().loadScores("board").empty());

  signIn();
  // A negative score is legal and must come back unchanged, not be dropped or clamped to zero.
  service().reportScore(-3, "board", [&](bool ok) { results.push_back(ok); });
  EXPECT_EQ(results.size(), 1u) << "the completion comes on the main loop";
  frames(1);
  EXPECT_EQ(results, (std::vector<bool>{false, true}));
  ASSERT_EQ(service().loadScores("board").size(), 1u);
  EXPECT_EQ(service().loadScores("board")[0].score, int64_t{-3});
  EXPECT_EQ(service().loadScores("board")[0].at, now);
  EXPECT_TRUE(service().loadScores("other").empty()) << "boards are apart";
}

TEST_F(GameServiceTest, TheLeaderboardScreenListsTheTopTenAndClosesOnAClick) {
  EXPECT_FALSE(service().showLeaderboardUI("board")) << "signed out: nothing to show";
  EXPECT_FALSE(service().leaderboardShown());
  signIn();
  ASSERT_TRUE(service().showLeaderboardUI("board"));
  EXPECT_TRUE(service().leaderboardShown());
  // An empty board still opens; it just has no rows.
  EXPECT_TRUE(service().shownRows().empty());
  service().closeLeaderboardUI();

  // Twelve scores, 100 to 1200, for ten rows: 1200 ranks first, 300 (i = 3) ranks tenth, and 200
  // and 100 drop off.
  for (int i = 1; i <= 12; ++i) {
    ++now;
    service().reportScore(i * 100, "board", {});
  }
  frames(1);
  ASSERT_TRUE(service().showLeaderboardUI("board"));
  const std::vector<std::string> rows = service().shownRows();
  ASSERT_EQ(rows.size(), 10u);
  const std::regex row(R"((\d+)\|Local player\|(-?\d+)\|(\d{4}-\d{2}-\d{2}))");
  // The match keeps iterators into the string it matched, so rows is a named copy that stays alive
  // while m is read.
  std::smatch m;
  ASSERT_TRUE(std::regex_match(rows[0], m, row)) << rows[0];
  EXPECT_EQ(m[1], "1");
  EXPECT_EQ(m[2], "1200");
  ASSERT_TRUE(std::regex_match(rows[9], m, row)) << rows[9];
  EXPECT_EQ(m[1], "10");
  EXPECT_EQ(m[2], "300");

  world->afterInputHook = [] { UiSystem::processInput(); };
  world->frame(kFrame, [&] {
    world->input().mouseMove({30.0f, 30.0f});
    world->input().mouseButton(true);
  });
  // The press alone must not close the screen; the release in the next frame does.
  EXPECT_TRUE(service().leaderboardShown());
  world->frame(kFrame, [&] { world->input().mouseButton(false); });
  EXPECT_FALSE(service().leaderboardShown()) << "a click anywhere closes it";
}

TEST_F(GameServiceTest, TheBoardIsStillThereAfterARestart) {
  TempDir dir;
  world->setStorage(std::make_unique<Storage>(dir.path()));
  signIn();
  // Reported out of order, so the 90, 70, 20 read back below also proves the sorting.
  for (int64_t s : {70, 20, 90}) service().reportScore(s, "board", {});
  frames(1);
  // Destroyed explicitly first, since assigning a new World directly would construct it while the
  // old one was still alive.
  world.reset();  // and its service with it: the new world's starts afresh

  world = std::make_unique<World>();
  EXPECT_FALSE(service().authenticated());
  world->setStorage(std::make_unique<Storage>(dir.path()));
  std::vector<int64_t> scores;
  // Read without signing in again: loading this device's scores does not need it, unlike reporting
  // them.
  for (const auto& e : service().loadScores("board")) scores.push_back(e.score);
  EXPECT_EQ(scores, (std::vector<int64_t>{90, 70, 20}));
}

// The board reads as one table: rank, player, score and date side by side, each column right
// after the one before, all inside the box (the score once sat far from its rank, with no name).
TEST_F(GameServiceTest, TheBoardsColumnsSitSideBySideInsideTheBox) {
  signIn();
  ASSERT_TRUE(service().showLeaderboardUI("board"));
  // A missing object records a failure and yields an empty Rect, so the remaining columns are
  // still checked.
  auto rectOf = [&](const char* name) {
    GameObject* g = world->findByName(name);
    EXPECT_NE(g, nullptr) << name;
    auto* rt = g ? g->getComponent<RectTransform>() : nullptr;
    return rt ? rt->referenceRect(1280, 720) : Rect{};
  };
  const Rect box = rectOf("LeaderboardBox");
  const char* heads[] = {"RankHead", "NameHead", "ScoreHead", "DateHead"};
  Rect prev{};
  for (int i = 0; i < 4; ++i) {
    const Rect r = rectOf(heads[i]);
    EXPECT_GE(r.x, box.x) << heads[i];
    EXPECT_LE(r.x + r.width, box.x + box.width) << heads[i];
    if (i > 0) {
      // Left edge minus the previous right edge: a column at 100, 50 wide, followed by one at 160
      // gives 10, which passes; one at 140 gives -10, an overlap.
      const float gap = r.x - (prev.x + prev.width);
      EXPECT_GE(gap, 0.0f) << heads[i] << " overlaps the column before";
      EXPECT_LE(gap, 24.0f) << heads[i] << " is far from the column before";
    }
    prev = r;
  }
}
