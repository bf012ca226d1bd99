#include "engine/core/resources.h"

#include <filesystem>

namespace engine {
namespace {
std::vector<std::string>& extraDirs() {
  static std::vector<std::string> dirs;
  return dirs;
}
}  // namespace

std::vector<std::string> Resources::searchDirs() {
  std::vector<std::string> dirs = extraDirs();
  // Next to the binary's build tree at configure time; an env override helps installed copies.
  if (const char* env = std::getenv("ORCPASS_CONTENT_DIR")) dirs.emplace_back(env);
  dirs.emplace_back(ORC_CONTENT_DIR);
  dirs.emplace_back(ORC_GEN_CONTENT_DIR);
  return dirs;
}

void Resources::addSearchDir(const std::string& dir) { extraDirs().insert(extraDirs().begin(), dir); }

std::string Resources::find(const std::string& relative) {
  std::filesystem::path rel(relative);
  if (relative.empty() || rel.is_absolute()) return {};
  for (const auto& part : rel)
    if (part == "..") return {};
  for (const std::string& dir : searchDirs()) {
    std::filesystem::path p = std::filesystem::path(dir) / rel;
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) return p.string();
  }
  return {};
}

}  // namespace engine
