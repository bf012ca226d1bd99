// The daily level: dates read strictly and counted right, the same date always gives the same
// level bytes, every made level is a valid level inside the ranges the shipped levels use, the
// week grows harder, and a day that cannot be proven falls back to a shipped level.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "game/levels/daily_date.h"
#include "game/proof/daily_proof.h"

namespace {

struct DateCase {
  const char* text;
  int64_t dayNumber;
  int weekday;  // 0 Monday
};

TEST(DailyDate, CountsDaysAndWeekdays) {
  const DateCase cases[] = {
      {"2000-01-01", 10957, 5},                            // a Saturday
      {"2000-02-29", 11016, 1},                            // 2000 is a leap year (divisible by 400)
      {"2024-02-29", 19782, 3}, {"2026-12-21", 20808, 0},  // a Monday
      {"2026-12-27", 20814, 6}, {"2199-12-31", 84005, 1},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<DailyDate> d = parseDailyDate(c.text);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->dayNumber(), c.dayNumber);
    EXPECT_EQ(d->weekday(), c.weekday);
    EXPECT_EQ(d->text(), c.text);
    EXPECT_EQ(DailyDate::fromDayNumber(c.dayNumber), *d);
  }
  // Every day of a few years goes to its number and back, one day apart.
  const int64_t first = parseDailyDate("2027-12-30")->dayNumber();
  for (int64_t n = first; n < first + 3 * 366; ++n) {
    const DailyDate d = DailyDate::fromDayNumber(n);
    ASSERT_EQ(d.dayNumber(), n) << d.text();
    ASSERT_EQ(parseDailyDate(d.text()), d);
  }
}

TEST(DailyDate, RefusesWhatIsNotADay) {
  for (const char* bad :
       {"", "2026-1-05", "2026-13-01", "2026-00-10", "2026-02-29", "2100-02-29", "2026-04-31", "1999-12-31",
        "2200-01-01", "2026/12/24", "2026-12-24 ", "+026-12-24", "２026-12-24"})
    EXPECT_FALSE(parseDailyDate(bad)) << bad;
}

TEST(DailyLevel, TheSameDateGivesTheSameBytes) {
  const DailyDate day = *parseDailyDate("2026-12-24");
  EXPECT_EQ(makeDailyLevelText(day, 0), makeDailyLevelText(day, 0));
  EXPECT_NE(makeDailyLevelText(day, 0), makeDailyLevelText(day, 1)) << "the next seed makes another level";
  EXPECT_NE(makeDailyLevelText(day, 0), makeDailyLevelText(*parseDailyDate("2027-12-24"), 0));
}

// The largest value of each field the shipped levels give, by kind, and the smallest.
struct Used {
  const char* kind;
  const char* field;
  float lo, hi;
};

TEST(DailyLevel, MadeLevelsAreValidAndStayInsideTheShippedRanges) {
  const Used used[] = {
      {"OppUnit1CS", "unitLeapSpeed", 10, 15.5},       {"LineKeepOppCS", "itsLeapSpeed", 12, 15.5},
      {"LineKeepOppCS", "itsBlocRangeZ", 16, 26},      {"LineKeepOppCS", "itsRadius", 0.6f, 0.6f},
      {"RoundKeepOppCS", "unitLeapSpeed", 11.5, 18.5}, {"RoundKeepOppCS", "unitKeepRange", 2.8f, 4.5f},
      {"GoalKeeperCS", "itsMoveSpeed", 7, 9},
  };
  const int64_t first = parseDailyDate("2026-01-05")->dayNumber();  // a Monday
  int weekOpponents[7] = {};
  for (int64_t n = first; n < first + 8 * 7; ++n) {
    const DailyDate day = DailyDate::fromDayNumber(n);
    for (int attempt = 0; attempt < 2; ++attempt) {
      const std::string text = makeDailyLevelText(day, attempt);
      SCOPED_TRACE(day.text() + " attempt " + std::to_string(attempt));
      auto lv = parseLevelFile(text, "daily.json");
      ASSERT_TRUE(lv) << lv.error().message();
      EXPECT_EQ(lv->daily, day.text());
      EXPECT_EQ(lv->lvNum, dailyLevelNumber(day));
      EXPECT_GE(lv->fieldLength, 90.0f);
      EXPECT_LE(lv->fieldLength, 120.0f);
      EXPECT_GE(lv->fieldWidth, 50.0f);
      EXPECT_LE(lv->fieldWidth, 62.0f);
      ASSERT_FALSE(lv->opponents.empty());
      EXPECT_EQ(lv->opponents.back().kind->name, "GoalKeeperCS");
      for (const OpponentSpec& o : lv->opponents) {
        for (const OpponentSpec::FieldValue& f : o.fields) {
          const Used* u = nullptr;
          for (const Used& c : used)
            if (c.kind == o.kind->name && c.field == f.field->name) u = &c;
          ASSERT_NE(u, nullptr) << o.kind->name << "." << f.field->name << " is set by no shipped level";
          EXPECT_GE(f.value, u->lo) << o.where << "." << f.field->name;
          EXPECT_LE(f.value, u->hi) << o.where << "." << f.field->name;
        }
      }
      if (attempt == 0) weekOpponents[day.weekday()] += static_cast<int>(lv->opponents.size());
    }
  }
  // Over eight weeks, each day of the week holds more opponents than the day before.
  for (int w = 1; w < 7; ++w) EXPECT_GT(weekOpponents[w], weekOpponents[w - 1]) << "weekday " << w;
}

// The two ends of the week, pinned: Monday plays as level 2 with 3 or 4 orcs at the slowest
// speeds the shipped levels use (a little jitter above), Sunday as level 26 with 13 or 14 orcs at
// the fastest (a little below), and the goalkeeper moves at 7 on Monday and 9 on Sunday.
TEST(DailyLevel, MondayAndSundayAreTheEndsOfTheWeeksRamp) {
  struct Span {
    const char* kind;
    const char* field;
    float lo, hi;
  };
  struct End {
    int weekday;
    int lvNum, fewest, most;  // orcs besides the goalkeeper
    Span speeds[4];
  };
  const End ends[] = {
      {0,
       2,
       3,
       4,
       {{"OppUnit1CS", "unitLeapSpeed", 10, 10.5f},
        {"LineKeepOppCS", "itsLeapSpeed", 12, 12.5f},
        {"RoundKeepOppCS", "unitLeapSpeed", 11.5f, 12},
        {"GoalKeeperCS", "itsMoveSpeed", 7, 7}}},
      {6,
       26,
       13,
       14,
       {{"OppUnit1CS", "unitLeapSpeed", 15, 15.5f},
        {"LineKeepOppCS", "itsLeapSpeed", 15, 15.5f},
        {"RoundKeepOppCS", "unitLeapSpeed", 18, 18.5f},
        {"GoalKeeperCS", "itsMoveSpeed", 9, 9}}},
  };
  const int64_t monday = parseDailyDate("2026-01-05")->dayNumber();
  for (const End& end : ends) {
    std::set<size_t> counts;
    std::set<std::string> kindsSeen;
    for (int week = 0; week < 12; ++week) {
      const DailyDate day = DailyDate::fromDayNumber(monday + 7 * week + end.weekday);
      ASSERT_EQ(day.weekday(), end.weekday);
      for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(day.text() + " attempt " + std::to_string(attempt));
        auto lv = parseLevelFile(makeDailyLevelText(day, attempt), "daily.json");
        ASSERT_TRUE(lv) << lv.error().message();
        EXPECT_EQ(lv->lvNum, end.lvNum);
        EXPECT_EQ(dailyLevelNumber(day), end.lvNum);
        const size_t orcs = lv->opponents.size() - 1;
        EXPECT_GE(orcs, static_cast<size_t>(end.fewest));
        EXPECT_LE(orcs, static_cast<size_t>(end.most));
        counts.insert(orcs);
        for (const OpponentSpec& o : lv->opponents) {
          const Span* span = nullptr;
          for (const Span& sp : end.speeds)
            if (o.kind->name == sp.kind) span = &sp;
          ASSERT_NE(span, nullptr) << o.kind->name;
          bool hasSpeed = false;
          for (const OpponentSpec::FieldValue& f : o.fields) {
            if (f.field->name != span->field) continue;
            hasSpeed = true;
            EXPECT_GE(f.value, span->lo) << o.where;
            EXPECT_LE(f.value, span->hi) << o.where;
          }
          EXPECT_TRUE(hasSpeed) << o.where << " sets no " << span->field;
          kindsSeen.insert(std::string(o.kind->name));
        }
      }
    }
    // Both counts of each end come up, and every kind shows its speed at that end.
    EXPECT_EQ(counts.size(), 2u) << "weekday " << end.weekday;
    EXPECT_EQ(kindsSeen.size(), 4u) << "weekday " << end.weekday;
  }
}

TEST(DailyLevel, ProvenTwiceIsTheSameLevelAndItClears) {
  const DailyDate day = *parseDailyDate("2026-12-23");
  const DailyLevel a = provenDailyLevel(day), b = provenDailyLevel(day);
  ASSERT_FALSE(a.fallback);
  EXPECT_TRUE(a.proof.cleared);
  EXPECT_EQ(a.text, b.text);
  EXPECT_EQ(a.attempts, b.attempts);
  EXPECT_EQ(a.proof.play.name(), b.proof.play.name());
  EXPECT_EQ(a.proof.result.script, b.proof.result.script);
  // The level offered is the one the text describes.
  auto again = parseLevelFile(a.text, "daily.json");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->opponents.size(), a.level->opponents.size());
  EXPECT_EQ(a.level->daily, "2026-12-23");
}

TEST(DailyLevel, ADayThatCannotBeProvenPlaysTheShippedLevelOfItsNumber) {
  const DailyDate sunday = *parseDailyDate("2026-12-27");
  DailyProofBudget none;
  none.attempts = 0;
  const DailyLevel d = provenDailyLevel(sunday, none);
  EXPECT_TRUE(d.fallback);
  ASSERT_TRUE(d.level);
  EXPECT_EQ(d.level->lvNum, dailyLevelNumber(sunday));
  EXPECT_EQ(d.level->daily, "2026-12-27") << "still the day's level: its score goes to the day's board";
  auto shipped = loadBundledLevel(dailyLevelNumber(sunday));
  ASSERT_TRUE(shipped);
  EXPECT_EQ(d.level->opponents.size(), shipped->opponents.size());
  EXPECT_FALSE(d.text.empty());

  // A budget too small for any proof also ends there, after every attempt.
  DailyProofBudget tiny;
  tiny.attempts = 2;
  tiny.maxPlays = 1;
  tiny.maxMoves = 0;
  const DailyLevel t = provenDailyLevel(sunday, tiny);
  EXPECT_TRUE(t.fallback);
  EXPECT_EQ(t.attempts, 2);
  EXPECT_LE(t.playsTried, 2);
}

}  // namespace
