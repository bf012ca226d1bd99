#pragma once
// Finds content files by resource path. Searched in order: folders added at run time, the
// ORCPASS_CONTENT_DIR folder, then either the installed content next to the binary
// (<binary's folder>/../share/orcpass, where `cmake --install` puts it) or, when there is none,
// the build's own folders (the committed content folder, then the content made at build time).
#include <string>
#include <vector>

namespace engine {

class Resources {
 public:
  // Full path of an existing file under one of the content folders, or "" when there is none.
  // Paths that climb out of the content folders ("..") or are absolute are refused.
  static std::string find(const std::string& relative);
  static void addSearchDir(const std::string& dir);  // searched before the built-in folders
  static std::vector<std::string> searchDirs();

  // The search order for a binary in `binaryDir` (empty when unknown) with the environment's
  // override `envDir` (empty when unset): the rule searchDirs() applies, kept apart to be tested.
  static std::vector<std::string> searchDirsFor(const std::string& binaryDir, const std::string& envDir);
  // "share/orcpass": where an installed copy keeps its content, relative to the install prefix.
  static constexpr const char* kInstalledContentDir = "share/orcpass";
};

}  // namespace engine
