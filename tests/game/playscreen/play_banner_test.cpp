// The end-of-play banner on real plays: each way a play ends pops its own word in at the moment
// it ends (nothing shows before) with its own sound for OUT and TACKLED, and the word steps aside
// for the result dialog about 1.1 s later.
#include "game/playscreen/play_banner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui.h"
#include "tests/game/scenario/play_test_context.h"

namespace {

// The path is resolved from the parent of ORC_CONTENT_DIR. A file that can't be opened gives an
// empty string instead of an error, so the caller has to check for that.
std::string readFile(const std::string& path) {
  std::ifstream in(std::string(ORC_CONTENT_DIR) + "/../" + path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(PlayBanner, EachEndPopsItsWordAtOnceAndStepsAsideForTheDialog) {
  struct Case {
    int level;
    uint32_t seed;
    const char* script;
    const char* endEvent;
    const char* word;
    const char* sound;  // the banner's own, besides the end's
  };
  // Level, seed and script belong together: the script has to lead to endEvent within the 20
  // seconds allowed below. A null sound means that neither banner sound may play.
  const Case cases[] = {
      {2, 1, "tests/e2e/data/events/level02.script", "goal", "GOAL!", nullptr},
      {1, 1, "tools/lookbook/out.script", "out_line", "OUT", "SOUND/BannerOut"},
      {30, 3, "tests/e2e/data/events/lost30.script", "ball_lost", "TACKLED", "SOUND/BannerTackled"},
  };
  // Counts the starts in the audio history, so a sound that has already finished still counts.
  const auto played = [](PlayTestContext& play, const char* path) {
    int n = 0;
    for (const auto& h : play.world().audio().history()) n += h.path == path ? 1 : 0;
    return n;
  };
  for (const Case& c : cases) {
    PlayTestContext::Options o;
    o.seed = c.seed;
    PlayTestContext play(c.level, o);
    ASSERT_TRUE(play.built()) << play.buildError();
    const std::string script = readFile(c.script);
    ASSERT_FALSE(script.empty()) << c.script;
    play.setScript(script);
    // Switched on before the play runs, since the counts below are read from this history.
    play.world().audio().recordHistory = true;
    const auto* banner = play.world().findObjectOfType<PlayBannerCS>();
    ASSERT_NE(banner, nullptr);
    EXPECT_STREQ(banner->shown(), "");
    ASSERT_TRUE(play.runUntil([&] { return play.count(c.endEvent) > 0; }, 20.0f)) << c.word;
    EXPECT_STREQ(banner->shown(), c.word) << "at the end of the very frame the play ended";
    // Both sounds are checked in every case: OUT needs one BannerOut and no BannerTackled, GOAL!
    // needs none of either. Testing c.sound first keeps a null from reaching std::string.
    for (const char* sound : {"SOUND/BannerOut", "SOUND/BannerTackled"})
      EXPECT_EQ(played(play, sound), c.sound && std::string(c.sound) == sound ? 1 : 0)
          << c.word << " " << sound;
    play.runFrames(30);
    EXPECT_STREQ(banner->shown(), c.word) << "it stays while the end sequence runs";
    ASSERT_TRUE(play.runUntil([&] { return play.count("result") > 0; }, 3.0f));
    play.runFrames(1);
    EXPECT_STREQ(banner->shown(), "") << c.word << ": the result dialog took its place";
  }
}

// The scale overshoots, above 1.2 at 60% of POP_SECONDS, then is exactly 1 from POP_SECONDS on,
// however late it is asked.
TEST(PlayBanner, PopsFromNothingPastFullSizeAndSettles) {
  EXPECT_EQ(PlayBannerCS::PopScale(0.0f), 0.0f);
  EXPECT_GT(PlayBannerCS::PopScale(PlayBannerCS::POP_SECONDS * 0.6f), 1.2f);
  EXPECT_EQ(PlayBannerCS::PopScale(PlayBannerCS::POP_SECONDS), 1.0f);
  EXPECT_EQ(PlayBannerCS::PopScale(5.0f), 1.0f);
  EXPECT_EQ(PlayBannerCS::TextFor(BallStateType::PlayersOwned), nullptr);
}

}  // namespace
