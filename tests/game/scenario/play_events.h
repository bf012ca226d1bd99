#pragma once
// What the play tests keep of a run: a level's known script, and the events from a level's
// scene_loaded on, each with its frame and time counted from there.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/match/game_events.h"

namespace play_events {

inline std::string knownScript(int level) {
  char name[64];
  std::snprintf(name, sizeof name, "/../tests/e2e/data/events/level%02d.script", level);
  std::ifstream in(std::string(ORC_CONTENT_DIR) + name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Recorder {
  std::vector<nlohmann::json> events;
  // Start again at every level scene (the last play of a run), not only at the first.
  bool fromEachLevelScene = false;

  GameEvents::Sink sink() {
    return [this](const std::string& line) {
      nlohmann::json j = nlohmann::json::parse(line);
      const bool levelScene = j["event"] == "scene_loaded" && j.value("level", 0) > 0;
      if (levelScene && fromEachLevelScene) events.clear();
      if (events.empty() && !levelScene) return;
      events.push_back(std::move(j));
    };
  }
  bool has(const char* event) const {
    return std::any_of(events.begin(), events.end(),
                       [&](const nlohmann::json& e) { return e["event"] == event; });
  }
  std::vector<std::string> relative() const {
    std::vector<std::string> out;
    if (events.empty()) return out;
    const long f0 = events.front()["frame"];
    const double t0 = events.front()["t"];
    for (nlohmann::json j : events) {
      j["frame"] = j["frame"].get<long>() - f0;
      j["t"] = std::round((j["t"].get<double>() - t0) * 100.0) / 100.0;
      out.push_back(j.dump());
    }
    return out;
  }
};

}  // namespace play_events
