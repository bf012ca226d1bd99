#pragma once
// A calendar day of the daily level, "YYYY-MM-DD". The day alone decides the level, so the same
// date gives the same level on every device; nothing here reads a clock.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct DailyDate {
  int year = 2000, month = 1, day = 1;

  // Days since 1970-01-01 (negative before it).
  int64_t dayNumber() const;
  // 0 for Monday to 6 for Sunday: the week's difficulty rises with it.
  int weekday() const;
  std::string text() const;  // "2026-12-24"
  static DailyDate fromDayNumber(int64_t days);
  bool operator==(const DailyDate&) const = default;
};

// The years a daily date may name; outside them a date is refused as a typo.
inline constexpr int kDailyFirstYear = 2000, kDailyLastYear = 2199;

// Exactly "YYYY-MM-DD" naming a real day of kDailyFirstYear..kDailyLastYear; nullopt otherwise.
std::optional<DailyDate> parseDailyDate(std::string_view text);
