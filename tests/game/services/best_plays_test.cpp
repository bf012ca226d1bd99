// The kept best play of a level: most stars, then most received passes; only a better play
// replaces it; only goals of shipped levels with a play code are kept.
#include "game/services/best_plays.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/storage/storage.h"

namespace {

struct Offer {
  const char* what;
  int lv, stars, passes;
  const char* code;
  bool kept;
};

}  // namespace

TEST(BestPlays, OnlyABetterPlayReplacesTheKeptOne) {
  engine::World w;
  w.setStorage(engine::Storage::inMemoryStore());
  EXPECT_FALSE(HasBestPlayIn(w, 4));
  ASSERT_TRUE(KeepBestPlay(w, 4, 2, 5, "P1.first"));
  const Offer offers[] = {
      {"fewer stars, more passes", 4, 1, 9, "P1.a", false},
      {"the same stars and passes", 4, 2, 5, "P1.b", false},
      {"the same stars, fewer passes", 4, 2, 4, "P1.c", false},
      {"not a goal", 4, 0, 20, "P1.d", false},
      {"not a play code", 4, 3, 9, "L1.level", false},
      {"no shipped level", 31, 3, 9, "P1.e", false},
      {"no level", 0, 3, 9, "P1.f", false},
      {"more passes", 4, 2, 6, "P1.g", true},
      {"more stars, no passes", 4, 3, 0, "P1.h", true},
      {"a worse one after that", 4, 2, 30, "P1.i", false},
  };
  std::string kept = "P1.first";
  for (const Offer& o : offers) {
    SCOPED_TRACE(o.what);
    EXPECT_EQ(KeepBestPlay(w, o.lv, o.stars, o.passes, o.code), o.kept);
    if (o.kept) kept = o.code;
    const std::optional<BestPlay> best = LoadBestPlay(w, 4);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->code, kept);
  }
  EXPECT_EQ(LoadBestPlay(w, 4)->stars, 3);
  EXPECT_EQ(LoadBestPlay(w, 4)->passes, 0);
  EXPECT_FALSE(HasBestPlayIn(w, 31));
  EXPECT_FALSE(WatchBestPlay(5, &w)) << "level 5 has nothing to watch";
}

TEST(BestPlays, AKeptValueThatIsNotOneIsNone) {
  engine::World w;
  w.setStorage(engine::Storage::inMemoryStore());
  engine::Storage& s = w.storage();
  // By hand, or by a save of an older game: a code without what it earned, and the like.
  s.saveText(BestPlayKey(1), "P1.code");
  EXPECT_FALSE(HasBestPlayIn(w, 1)) << "no stars kept";
  s.saveInt(BestPlayStarsKey(1), 4);
  s.saveInt(BestPlayPassesKey(1), 2);
  EXPECT_FALSE(HasBestPlayIn(w, 1)) << "more stars than a level gives";
  s.saveInt(BestPlayStarsKey(1), 2);
  EXPECT_TRUE(HasBestPlayIn(w, 1));
  s.saveInt(BestPlayKey(1), 7);
  EXPECT_FALSE(HasBestPlayIn(w, 1)) << "a number where the code belongs";
  // A play that is better replaces such a value.
  EXPECT_TRUE(KeepBestPlay(w, 1, 1, 0, "P1.real"));
  EXPECT_EQ(LoadBestPlay(w, 1)->code, "P1.real");
}
