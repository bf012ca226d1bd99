#pragma once
// The app's identifiers on the platform (content/config/platform.json): the bundle id, the store's
// app-details address it is appended to, the rewarded-advert units and the leaderboard id.
//   { "bundleId": "com.orcpass.game",
//     "storeUrl": "https://.../store/apps/details?id=",
//     "adTest": true,                       (optional, default true: use the test unit)
//     "testRewardedUnitId": "...", "rewardedUnitId": "...",
//     "leaderboardId": "...",
//     "pageUrl": "https://.../" }          (optional: the browser page shared links open)
// Checked strictly; every message names the file and the field:
//   `config/platform.json: field "storeUrl": ...`.
#include <optional>
#include <string>

#include "engine/core/error.h"

struct PlatformConfig {
  std::string source;
  std::string bundleId;
  std::string storeUrl;
  bool adTest = true;
  std::string testRewardedUnitId;
  std::string rewardedUnitId;
  std::string leaderboardId;
  std::string pageUrl;  // "" when not given: links are then made only in the browser
};

inline constexpr const char* kPlatformConfigPath = "config/platform.json";

// Checked strictly (duplicate keys too); every fault names the file and the field.
engine::Result<PlatformConfig> parsePlatformConfig(const std::string& text, const std::string& source);
// The bundled file, found through engine::Resources.
engine::Result<PlatformConfig> loadPlatformConfig();
