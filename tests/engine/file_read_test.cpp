// Reading an input file: only a regular file, never more than the limit, and a message that
// names the file and says what it is instead.
#include "engine/core/file_read.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class FileRead : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("orcpass_file_read_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string write(const std::string& name, const std::string& text) {
    const fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }

  fs::path dir_;
};

TEST_F(FileRead, ReadsARegularFileUpToTheLimit) {
  const std::string text("{\"a\": 1}\0tail", 13);  // a NUL is data here; the reader keeps every byte
  auto r = engine::readBoundedFile(write("a.json", text), 13, "level file");
  ASSERT_TRUE(r) << r.error().message();
  EXPECT_EQ(*r, text);
  auto empty = engine::readBoundedFile(write("empty.json", ""), 10, "level file");
  ASSERT_TRUE(empty) << empty.error().message();
  EXPECT_EQ(*empty, "");
}

TEST_F(FileRead, RefusesWhatIsNotABoundedRegularFile) {
  const std::string big = write("big.json", std::string(101, 'x'));
  const std::string fifo = (dir_ / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    std::string want;  // the whole message
  };
  const Case cases[] = {
      {big, big + ": the level file is larger than 100 bytes"},
      {dir_.string(), dir_.string() + ": is a directory, not a level file"},
      // Neither an endless read nor a wait for a writer.
      {"/dev/zero", "/dev/zero: is not a regular file"},
      {fifo, fifo + ": is not a regular file"},
      {(dir_ / "missing.json").string(),
       (dir_ / "missing.json").string() + ": cannot open the level file (No such file or directory)"},
  };
  for (const Case& c : cases) {
    auto r = engine::readBoundedFile(c.path, 100, "level file");
    ASSERT_FALSE(r) << c.path;
    EXPECT_EQ(r.error().message(), c.want);
  }
}

TEST_F(FileRead, AFileThatReportsNoSizeIsStillCut) {
  // /proc files say they are empty; the limit must hold on what is read, not on what is claimed.
  auto whole = engine::readBoundedFile("/proc/self/status", 1 << 20, "file");
  ASSERT_TRUE(whole) << whole.error().message();
  EXPECT_GT(whole->size(), 100u);
  auto cut = engine::readBoundedFile("/proc/self/status", 100, "file");
  ASSERT_FALSE(cut);
  EXPECT_EQ(cut.error().what, "the file is larger than 100 bytes");
}

TEST_F(FileRead, MessagesUseTheGivenName) {
  auto r = engine::readBoundedFile(dir_.string(), 10, "input script", "levels/level01.json");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().file, "levels/level01.json");
  EXPECT_EQ(engine::byteSizeText(1 << 20), "1 MiB");
  EXPECT_EQ(engine::byteSizeText(64 * 1024), "64 KiB");
  EXPECT_EQ(engine::byteSizeText(1000), "1000 bytes");
}

}  // namespace
