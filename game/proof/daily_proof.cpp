#include "game/proof/daily_proof.h"

#include <nlohmann/json.hpp>

#include "engine/core/file_read.h"
#include "engine/core/resources.h"

std::string dailyFileText(const DailyLevel& daily, const DailyDate& date) {
  if (!daily.level || daily.text.empty()) return {};
  if (!daily.fallback) return daily.text;
  // The shipped file names no day; the kept copy does, or it would not be taken as the day's.
  nlohmann::ordered_json j = nlohmann::ordered_json::parse(daily.text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return {};
  j["daily"] = date.text();
  return j.dump(2) + "\n";
}

DailyLevel provenDailyLevel(const DailyDate& date, const DailyProofBudget& budget) {
  DailyLevel out;
  const std::string source = "daily/" + date.text() + ".json";
  play_search::SearchOptions search;
  search.seeds = budget.seeds;
  search.maxMoves = budget.maxMoves;
  search.maxPlays = budget.maxPlays;
  search.stop = budget.stop;
  for (int attempt = 0; attempt < budget.attempts; ++attempt) {
    out.attempts = attempt + 1;
    std::string text = makeDailyLevelText(date, attempt);
    engine::Result<LevelFile> lv = parseLevelFile(text, source);
    if (!lv) continue;  // cannot happen for our own text; the next seed then
    auto level = std::make_shared<const LevelFile>(std::move(*lv));
    play_search::SearchResult proof = play_search::searchClearingPlay(level, search);
    out.playsTried += proof.tried;
    if (budget.stop && budget.stop->load()) return out;
    if (proof.cleared) {
      out.level = std::move(level);
      out.text = std::move(text);
      out.proof = std::move(proof);
      return out;
    }
  }
  // The shipped level of the day's number, played as the day's level.
  out.fallback = true;
  const int number = dailyLevelNumber(date);
  if (auto shipped = loadBundledLevel(number)) {
    shipped->daily = date.text();
    if (auto text = engine::readBoundedFile(engine::Resources::find(levelResourcePath(number)),
                                            kMaxLevelFileBytes, "level file", levelResourcePath(number)))
      out.text = std::move(*text);
    out.level = std::make_shared<const LevelFile>(std::move(*shipped));
  }
  return out;
}
