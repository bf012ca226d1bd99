/*
 * Checks the verdict on whether a level can be cleared, first from checkLevel in this process,
 * then from a Worker that has a child process do the search. Two small levels drive the tests: one
 * with only a goalkeeper, which short plays clear, and one whose line keeper stops every kick. The
 * worker tests exist only when ORC_GAME_BINARY is defined; they start a check, poll until it no
 * longer runs, then take its report, in that order.
 */
#include "game/proof/level_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "game/proof/play_search.h"

namespace {

// A line keeper with the largest reach just ahead of the first holder takes every kick.
const char* kWall = R"({ "lvNum": 5, "ball": { "position": [0, 0.1, 0] },
  "opponents": [ { "kind": "LineKeepOppCS", "position": [0, 0.05, 3], "fields": { "itsRadius": 5 } } ] })";
const char* kOpen = R"({ "lvNum": 2, "ball": { "position": [0, 0.1, 0] },
  "opponents": [ { "kind": "GoalKeeperCS", "position": [0, 0.05, 70] } ] })";

std::shared_ptr<const LevelFile> level(const char* text) {
  auto lv = parseLevelFile(text, "test.json");
  EXPECT_TRUE(lv.ok());
  return std::make_shared<const LevelFile>(*lv);
}

TEST(LevelCheckTest, AClearableLevelCountsThePlaysAsShortAsTheFirst) {
  std::vector<float> progress;
  const level_check::Report r = level_check::checkLevel(level(kOpen), {2, 2}, [&](float p) {
    progress.push_back(p);
    return true;
  });
  ASSERT_EQ(r.outcome, level_check::Report::Outcome::Clearable) << level_check::verdictText(r);
  EXPECT_GE(r.playsFound, 1);
  // The count is of the clearing plays with as many moves as the first, as a full survey finds them.
  const size_t moves = static_cast<size_t>(std::count(r.firstPlay.begin(), r.firstPlay.end(), ',')) + 1;
  // A play with no comma in firstPlay has one move. The survey needs the same seeds and move limit
  // as the check, or the two counts could not be compared.
  int surveyed = 0;
  play_search::SearchOptions all;
  all.seeds = 2;
  all.maxMoves = 2;
  all.survey = true;
  all.onPlay = [&](const play_search::Candidate& c, int, const play_search::PlayResult& p, bool) {
    // Longer clearing plays are left out: if the first play has one move, a clearing play of two
    // moves does not count.
    if (p.cleared && c.moves.size() == moves) ++surveyed;
  };
  play_search::searchClearingPlay(level(kOpen), all);
  EXPECT_EQ(r.playsFound, surveyed);
  EXPECT_FALSE(r.script.empty());
  EXPECT_EQ(level_check::verdictText(r),
            "Clearable \xE2\x80\x94 " + std::to_string(r.playsFound) + " plays found");
  ASSERT_FALSE(progress.empty());
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  // The last value told to the callback is still below 1, so the end of a check shows in the
  // returned report and not in the progress.
  EXPECT_LT(progress.back(), 1.0f);
}

TEST(LevelCheckTest, ALevelNoPlayClearsSaysSoAndAStopIsACancel) {
  const level_check::Report wall = level_check::checkLevel(level(kWall), {1, 1});
  EXPECT_EQ(wall.outcome, level_check::Report::Outcome::NotClearable);
  EXPECT_GT(wall.tried, 0);
  EXPECT_NE(level_check::verdictText(wall).find("no play found within the search bounds"), std::string::npos);

  int asked = 0;
  // The callback agrees four times and refuses on the fifth call; a count of exactly 5 shows that
  // it is not asked again after refusing.
  const level_check::Report stopped =
      level_check::checkLevel(level(kWall), {3, 4}, [&](float) { return ++asked < 5; });
  EXPECT_EQ(stopped.outcome, level_check::Report::Outcome::Cancelled);
  EXPECT_EQ(asked, 5);
}

#ifdef ORC_GAME_BINARY
level_check::Report waitFor(level_check::Worker& w) {
  // Polls for at most 6000 times 10 ms, about a minute, so a hung child fails the test instead of
  // blocking it.
  for (int i = 0; i < 6000 && w.running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(w.running());
  auto r = w.takeReport();
  EXPECT_TRUE(r.has_value());
  return r.value_or(level_check::Report{});
}

TEST(LevelCheckWorkerTest, ReportsWhatTheSearchFoundInTheChild) {
  level_check::Worker w;
  w.executable = ORC_GAME_BINARY;
  ASSERT_TRUE(w.start(kOpen, {2, 2}));
  EXPECT_FALSE(w.start(kOpen));  // one check at a time
  const level_check::Report open = waitFor(w);
  EXPECT_EQ(open.outcome, level_check::Report::Outcome::Clearable) << level_check::verdictText(open);
  // The same plays as a search in this process: the child plays exactly the game's levels.
  const level_check::Report here = level_check::checkLevel(level(kOpen), {2, 2});
  EXPECT_EQ(open.playsFound, here.playsFound);
  EXPECT_EQ(open.firstPlay, here.firstPlay);
  EXPECT_EQ(open.script, here.script);
  EXPECT_FALSE(w.takeReport().has_value());  // taken once

  ASSERT_TRUE(w.start(kWall, {1, 1}));
  EXPECT_EQ(waitFor(w).outcome, level_check::Report::Outcome::NotClearable);

  // The position has two numbers instead of three. The start still succeeds; the bad level comes
  // back as an Invalid report that names the field.
  ASSERT_TRUE(w.start("{ \"lvNum\": 2, \"ball\": { \"position\": [0, 0.1] } }"));
  const level_check::Report bad = waitFor(w);
  EXPECT_EQ(bad.outcome, level_check::Report::Outcome::Invalid);
  EXPECT_NE(bad.why.find("ball.position"), std::string::npos) << bad.why;
}

TEST(LevelCheckWorkerTest, CancelEndsTheChildAtOnce) {
  level_check::Worker w;
  w.executable = ORC_GAME_BINARY;
  // The whole search of a level nothing clears takes far longer than this test waits.
  ASSERT_TRUE(w.start(kWall, {100, 6}));
  // Waits up to 5 s for the first progress, so that the cancel meets a search already under way.
  for (int i = 0; i < 500 && w.progress() <= 0.0f; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(w.running());
  const auto asked = std::chrono::steady_clock::now();
  w.cancel();
  const level_check::Report r = waitFor(w);
  EXPECT_EQ(r.outcome, level_check::Report::Outcome::Cancelled);
  EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(2));
  // And it can check again afterwards.
  ASSERT_TRUE(w.start(kWall, {1, 1}));
  EXPECT_EQ(waitFor(w).outcome, level_check::Report::Outcome::NotClearable);
}

// The start returns true even for a path that does not exist, so the caller learns of the failure
// only from the report.
TEST(LevelCheckWorkerTest, AMissingProgramIsAFailureNotAVerdict) {
  level_check::Worker w;
  w.executable = "/nonexistent/orcpass";
  ASSERT_TRUE(w.start(kOpen));
  EXPECT_EQ(waitFor(w).outcome, level_check::Report::Outcome::Failed);
}
#endif

}  // namespace
