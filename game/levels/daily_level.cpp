#include "game/levels/daily_level.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/file_read.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"

namespace {

using nlohmann::ordered_json;

// Values are kept to halves, as the shipped levels write them.
float half(float v) { return std::round(v * 2.0f) * 0.5f; }

struct Kind {
  const char* name;
  float minZ;  // nearest the ball it stands (round keepers guard the middle and the goal)
};

// The seed of an attempt: the day's number spread over the bits, then the next seeds.
uint32_t seedOf(const DailyDate& date, int attempt) {
  const uint64_t day = static_cast<uint64_t>(date.dayNumber());
  return static_cast<uint32_t>((day * 2654435761ull) ^ 0x0dd1ea5eull) + static_cast<uint32_t>(attempt);
}

}  // namespace

int dailyLevelNumber(const DailyDate& date) { return 2 + 4 * date.weekday(); }

std::string makeDailyLevelText(const DailyDate& date, int attempt) {
  engine::Random rng(seedOf(date, attempt));
  const float d = static_cast<float>(date.weekday()) / 6.0f;  // 0 on Monday, 1 on Sunday

  // The shipped levels' pitches: 90 to 120 long, 50 to 62 wide.
  const float length = 95.0f + 5.0f * static_cast<float>(rng.range(0, 5));
  const float width = 52.0f + 2.0f * static_cast<float>(rng.range(0, 6));
  const float goalZ = length - 18.0f;

  ordered_json level;
  level["lvNum"] = dailyLevelNumber(date);
  level["daily"] = date.text();
  level["ball"] = {{"position", {0, 0.1, 0}}};
  level["fieldLength"] = length;
  level["fieldWidth"] = width;
  level["leftUnitPos"] = nullptr;
  level["rightUnitPos"] = nullptr;

  // From 3 or 4 opponents on Monday to 13 or 14 on Sunday, and a goalkeeper.
  const int count = 3 + static_cast<int>(std::lround(d * 10.0f)) + rng.range(0, 2);
  static constexpr Kind kKinds[] = {
      {"OppUnit1CS", 9.0f}, {"LineKeepOppCS", 13.0f}, {"RoundKeepOppCS", 24.0f}};
  // Field orcs and line keepers most, round keepers more often later in the week.
  const float weights[] = {3.0f, 4.0f, 1.0f + 2.0f * d};
  const float nearZ = 13.0f, farZ = goalZ - 10.0f;
  const float halfWide = width * 0.5f - 8.0f;

  ordered_json opponents = ordered_json::array();
  std::vector<std::pair<float, float>> placed;
  for (int i = 0; i < count; ++i) {
    float pick = rng.range(0.0f, weights[0] + weights[1] + weights[2]);
    int k = 0;
    while (k < 2 && pick > weights[k]) pick -= weights[k++];
    const Kind& kind = kKinds[k];
    // Rows spread from near the ball to the goal, each a little off its place.
    float z = nearZ + (farZ - nearZ) * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
    z = half(std::clamp(z + rng.range(-2.0f, 2.0f), kind.minZ, farZ));
    float x = 0.0f;
    for (int tries = 0; tries < 12; ++tries) {
      x = half(rng.range(-halfWide, halfWide));
      const bool crowded = std::any_of(placed.begin(), placed.end(), [&](const auto& p) {
        return std::hypot(p.first - x, p.second - z) < 7.0f;
      });
      if (!crowded) break;
    }
    placed.emplace_back(x, z);

    ordered_json fields = ordered_json::object();
    // Speeds rise over the week, a little either way, inside what the shipped levels use.
    const float jitter = rng.range(-0.5f, 0.5f);
    switch (k) {
      case 0:  // the shipped levels: 10 to 15.5
        fields["unitLeapSpeed"] = half(std::clamp(10.0f + 5.5f * d + jitter, 10.0f, 15.5f));
        break;
      case 1:  // 12 to 15.5; some guard a deeper band or keep a narrow catch
        if (rng.value() < 0.3f) fields["itsBlocRangeZ"] = half(rng.range(16.0f, 26.0f));
        if (rng.value() < 0.2f) fields["itsRadius"] = 0.6;
        fields["itsLeapSpeed"] = half(std::clamp(12.0f + 3.5f * d + jitter, 12.0f, 15.5f));
        break;
      default:  // 11.5 to 18.5, a keep range of 2.8 to 4.5 now and then
        if (rng.value() < 0.3f) fields["unitKeepRange"] = std::round(rng.range(2.8f, 4.5f) * 10.0f) / 10.0;
        fields["unitLeapSpeed"] = half(std::clamp(11.5f + 7.0f * d + jitter, 11.5f, 18.5f));
        break;
    }
    opponents.push_back(
        {{"kind", kind.name}, {"position", {x, 0.05, z}}, {"facingY", 180}, {"fields", std::move(fields)}});
  }
  // The goalkeeper stands 6 in front of its line, 7 to 9 fast as in the shipped levels.
  opponents.push_back({{"kind", "GoalKeeperCS"},
                       {"position", {0, 0.05, goalZ - 6.0f}},
                       {"facingY", 180},
                       {"fields", {{"itsMoveSpeed", half(7.0f + 2.0f * d)}}}});
  level["opponents"] = std::move(opponents);
  return level.dump(2) + "\n";
}

namespace {

// The shipped level standing in for the day, as JSON with the day added; null when it is missing.
nlohmann::json standInFor(const DailyDate& date) {
  const int number = dailyLevelNumber(date);
  auto text = engine::readBoundedFile(engine::Resources::find(levelResourcePath(number)), kMaxLevelFileBytes,
                                      "level file", levelResourcePath(number));
  if (!text) return nullptr;
  nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return nullptr;
  j["daily"] = date.text();
  return j;
}

}  // namespace

bool isMadeForTheDay(const std::string& text, const DailyDate& date, int attempts) {
  // Compared as JSON values (unordered keys, numbers by value), so only what the level holds counts.
  const nlohmann::json kept = nlohmann::json::parse(text, nullptr, false);
  if (kept.is_discarded() || !kept.is_object()) return false;
  for (int attempt = 0; attempt < attempts; ++attempt)
    if (kept == nlohmann::json::parse(makeDailyLevelText(date, attempt), nullptr, false)) return true;
  return kept == standInFor(date);
}
