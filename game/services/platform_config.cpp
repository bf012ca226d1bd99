/*
 * Reads the platform identifiers from JSON and returns either a fully checked PlatformConfig or an
 * Error for the first fault found. loadPlatformConfig finds and reads the file, then hands its
 * text to parsePlatformConfig, which can also be called alone on text from elsewhere. The parse
 * refuses unknown fields first, then checks the required strings, the form of the id and the
 * addresses, and last the optional fields.
 */
#include "game/services/platform_config.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/resources.h"
#include "engine/core/strict_json.h"
#include "engine/platform/platform.h"

using nlohmann::json;

namespace {

constexpr const char* kStorePath = "/store/apps/details?id=";

// An empty string passes here, so text_field tests for emptiness first.
bool printable(const std::string& s) {
  for (unsigned char c : s)
    if (c <= 0x20 || c >= 0x7f) return false;
  return true;
}

// A reverse domain name, "com.orcpass.game": it is pasted into a web address, so nothing else.
bool isBundleId(const std::string& s) {
  if (s.empty() || s.size() > 150) return false;
  int parts = 0;
  // True while the next character must open a part with a letter. "com..game" fails at the second
  // dot, "com." ends with this still true, and "com" has only one part.
  bool start = true;
  for (char c : s) {
    if (c == '.') {
      if (start) return false;
      start = true;
      continue;
    }
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    if (start) {
      if (!letter) return false;
      ++parts;
      start = false;
    } else if (!letter && !digit && c != '_') {
      return false;
    }
  }
  return !start && parts >= 2;
}

}  // namespace

engine::Result<PlatformConfig> parsePlatformConfig(const std::string& text, const std::string& source) {
  auto fail = [&](const std::string& field, const std::string& why) {
    return engine::Error{source, "field \"" + field + "\"", why};
  };
  engine::Result<json> parsed = engine::parseStrictJson(text, source);
  if (!parsed) return parsed.error();
  const json& doc = *parsed;
  if (!doc.is_object()) return engine::Error{source, "", "not a JSON object"};
  static const char* const kKnown[] = {"bundleId",       "storeUrl",      "adTest", "testRewardedUnitId",
                                       "rewardedUnitId", "leaderboardId", "pageUrl"};
  // Runs before the required fields are looked up, so a misspelt "storeURL" is reported as unknown
  // rather than as a missing "storeUrl".
  for (const auto& [key, value] : doc.items()) {
    bool known = false;
    for (const char* k : kKnown) known = known || key == k;
    if (!known) return fail(key, "unknown field");
  }
  PlatformConfig c;
  c.source = source;
  engine::Error fault;
  // Copies the field into `out` and returns true, or leaves the reason in `fault` and returns
  // false; the caller must then return `fault`.
  auto text_field = [&](const char* name, std::string& out) -> bool {
    auto it = doc.find(name);
    const char* why = nullptr;
    if (it == doc.end()) {
      why = "missing";
    } else if (!it->is_string()) {
      why = "must be a string";
    } else {
      out = it->get<std::string>();
      if (out.empty())
        why = "must not be empty";
      else if (!printable(out))
        why = "must be printable ASCII without spaces";
    }
    if (why) fault = fail(name, why);
    return why == nullptr;
  };
  // The || chain stops at the first bad field, so `fault` holds that field's error.
  if (!text_field("bundleId", c.bundleId) || !text_field("storeUrl", c.storeUrl) ||
      !text_field("testRewardedUnitId", c.testRewardedUnitId) ||
      !text_field("rewardedUnitId", c.rewardedUnitId) || !text_field("leaderboardId", c.leaderboardId))
    return fault;
  if (!isBundleId(c.bundleId))
    return fail("bundleId", "must be a reverse domain name such as com.example.game");
  if (c.storeUrl.rfind("https://", 0) != 0) return fail("storeUrl", "must be an https:// address");
  const std::string tail = kStorePath;
  // The length test comes first because the unsigned subtraction would wrap round for an address
  // shorter than the tail.
  if (c.storeUrl.size() < tail.size() ||
      c.storeUrl.compare(c.storeUrl.size() - tail.size(), tail.size(), tail) != 0)
    return fail("storeUrl", "must end in \"" + tail + "\"");
  // The joined address is tested, since that is the form in which the two are used.
  if (!engine::isSafeWebAddress(c.storeUrl + c.bundleId)) return fail("storeUrl", "not a plain web address");
  // Leaving the field out is fine, but giving it as "" is a fault.
  if (doc.contains("pageUrl")) {
    if (!text_field("pageUrl", c.pageUrl)) return fault;
    if (c.pageUrl.rfind("https://", 0) != 0 || !engine::isSafeWebAddress(c.pageUrl) ||
        c.pageUrl.find('#') != std::string::npos)
      return fail("pageUrl", "must be a plain https:// address without a \"#\"");
  }
  if (auto it = doc.find("adTest"); it != doc.end()) {
    if (!it->is_boolean()) return fail("adTest", "must be true or false");
    c.adTest = it->get<bool>();
  }
  return c;
}

engine::Result<PlatformConfig> loadPlatformConfig() {
  const std::string file = engine::Resources::find(kPlatformConfigPath);
  if (file.empty()) return engine::Error{kPlatformConfigPath, "", "no such file in the content folders"};
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  // A file that could not be opened has its fail bit set without end of file, and is reported
  // here.
  if (!in && !in.eof()) return engine::Error{kPlatformConfigPath, "", "cannot be read"};
  return parsePlatformConfig(ss.str(), kPlatformConfigPath);
}
