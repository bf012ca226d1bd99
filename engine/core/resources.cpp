#include "engine/core/resources.h"

#include <cstdlib>
#include <filesystem>

namespace engine {
namespace {
std::vector<std::string>& extraDirs() {
  static std::vector<std::string> dirs;
  return dirs;
}

// The folder of the running binary, read once (it cannot move while the game runs).
const std::string& binaryDir() {
  static const std::string dir = [] {
#ifdef __EMSCRIPTEN__
    return std::string();  // the page mounts its content at the compiled-in paths
#else
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
#endif
  }();
  return dir;
}
}  // namespace

std::vector<std::string> Resources::searchDirsFor(const std::string& binDir, const std::string& envDir) {
  std::vector<std::string> dirs = extraDirs();
  if (!envDir.empty()) dirs.push_back(envDir);
  if (!binDir.empty()) {
    const std::filesystem::path installed =
        (std::filesystem::path(binDir) / ".." / kInstalledContentDir).lexically_normal();
    std::error_code ec;
    if (std::filesystem::is_directory(installed, ec)) {
      // An installed copy reads only what was installed with it, never a source or build tree
      // that happens to lie at the paths it was built with.
      dirs.push_back(installed.string());
      return dirs;
    }
  }
  dirs.emplace_back(ORC_CONTENT_DIR);
  dirs.emplace_back(ORC_GEN_CONTENT_DIR);
  return dirs;
}

std::vector<std::string> Resources::searchDirs() {
  const char* env = std::getenv("ORCPASS_CONTENT_DIR");
  return searchDirsFor(binaryDir(), env ? env : "");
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
