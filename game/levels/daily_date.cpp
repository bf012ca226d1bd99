/*
 * Turns a calendar day into a count of days and back, and takes the weekday from that count. Both
 * conversions work in years that start in March, so a leap day falls at the very end of a year.
 * They expect a day that exists; parseDailyDate is the step that checks this for text.
 */
#include "game/levels/daily_date.h"

#include <cstdio>

namespace {
bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int daysIn(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}
}  // namespace

// The proleptic Gregorian day count (the well-known era-based conversion).
int64_t DailyDate::dayNumber() const {
  // January and February belong to the year before: 2000-02-29 becomes day 365, the last, of the
  // March-based year 1999.
  const int64_t y = year - (month <= 2 ? 1 : 0);
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

DailyDate DailyDate::fromDayNumber(int64_t z) {
  z += 719468;
  // Rounds down below zero too: z = -1 gives era -1, not 0.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return DailyDate{static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0)), m, d};
}

int DailyDate::weekday() const {
  // 1970-01-01 was a Thursday (3 days after a Monday).
  const int64_t w = (dayNumber() + 3) % 7;
  // C++ keeps the sign in %, so 1969-12-28, day -4, gives -1 and then 6, a Sunday.
  return static_cast<int>(w < 0 ? w + 7 : w);
}

std::string DailyDate::text() const {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
  return buf;
}

std::optional<DailyDate> parseDailyDate(std::string_view t) {
  if (t.size() != 10 || t[4] != '-' || t[7] != '-') return std::nullopt;
  auto digits = [&](size_t at, size_t n, int& out) {
    out = 0;
    for (size_t i = at; i < at + n; ++i) {
      if (t[i] < '0' || t[i] > '9') return false;
      out = out * 10 + (t[i] - '0');
    }
    return true;
  };
  DailyDate d;
  if (!digits(0, 4, d.year) || !digits(5, 2, d.month) || !digits(8, 2, d.day)) return std::nullopt;
  // The month is tested before daysIn uses it as a table index.
  if (d.year < kDailyFirstYear || d.year > kDailyLastYear || d.month < 1 || d.month > 12 || d.day < 1 ||
      d.day > daysIn(d.year, d.month))
    return std::nullopt;
  return d;
}
