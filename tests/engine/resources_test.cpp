#include "engine/core/resources.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace {

using engine::Resources;
namespace fs = std::filesystem;

// An installed copy: <prefix>/bin/orcpass with its content in <prefix>/share/orcpass.
TEST(Resources, InstalledCopyReadsOnlyItsOwnContent) {
  test_support::TempDir prefix("resources");
  fs::create_directories(prefix.path() / "bin");
  fs::create_directories(prefix.path() / "share" / "orcpass");
  const std::string installed = (prefix.path() / "share" / "orcpass").string();

  EXPECT_EQ(Resources::searchDirsFor((prefix.path() / "bin").string(), ""),
            std::vector<std::string>{installed});
  // The environment's folder still wins.
  EXPECT_EQ(Resources::searchDirsFor((prefix.path() / "bin").string(), "/elsewhere"),
            (std::vector<std::string>{"/elsewhere", installed}));
}

TEST(Resources, BuildTreeFallsBackToTheCompiledInFolders) {
  test_support::TempDir prefix("resources");
  fs::create_directories(prefix.path() / "bin");  // no share/orcpass beside it
  const std::vector<std::string> built{ORC_CONTENT_DIR, ORC_GEN_CONTENT_DIR};
  EXPECT_EQ(Resources::searchDirsFor((prefix.path() / "bin").string(), ""), built);
  EXPECT_EQ(Resources::searchDirsFor("", ""), built);
  // A file named share/orcpass is not an installed content folder.
  fs::create_directories(prefix.path() / "share");
  {
    std::FILE* f = std::fopen((prefix.path() / "share" / "orcpass").c_str(), "w");
    std::fclose(f);
  }
  EXPECT_EQ(Resources::searchDirsFor((prefix.path() / "bin").string(), ""), built);
}

}  // namespace
