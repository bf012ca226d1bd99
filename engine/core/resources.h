#pragma once
// Finds content files by resource path: the committed content folder first, then the folder of
// content made at build time (sounds). --content-dir style overrides go in front.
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
};

}  // namespace engine
