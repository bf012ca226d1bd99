// Opening an output file never waits: a FIFO that nothing reads is refused at once, one that is
// read gets every byte, and a plain file is made or cut to nothing.
#include "engine/core/file_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/support/temp_dir.h"

namespace {

TEST(FileWrite, AFifoWithoutAReaderIsRefusedAtOnce) {
  test_support::TempDir dir("file_write");
  const std::string fifo = (dir.path() / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string why;
  // A plain open would wait here for good (the test would hang, not fail).
  std::FILE* f = engine::openForWriting(fifo, &why);
  EXPECT_EQ(f, nullptr);
  EXPECT_EQ(why, "a FIFO that nothing reads");
  if (f) std::fclose(f);

  // With a reader, the bytes arrive.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  f = engine::openForWriting(fifo, &why);
  ASSERT_NE(f, nullptr) << why;
  ASSERT_GE(std::fputs("line\n", f), 0);
  std::fclose(f);
  char buf[16] = {};
  EXPECT_EQ(::read(reader, buf, sizeof buf), 5);
  EXPECT_STREQ(buf, "line\n");
  ::close(reader);
}

TEST(FileWrite, APlainFileIsMadeOrCutAndAMissingFolderNamed) {
  test_support::TempDir dir("file_write");
  const std::filesystem::path file = dir.path() / "out.jsonl";
  std::ofstream(file) << "old contents";
  std::FILE* f = engine::openForWriting(file.string());
  ASSERT_NE(f, nullptr);
  std::fputs("new", f);
  ASSERT_EQ(std::fclose(f), 0);
  std::ifstream in(file);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");

  std::string why;
  EXPECT_EQ(engine::openForWriting((dir.path() / "no" / "x").string(), &why), nullptr);
  EXPECT_EQ(why, "No such file or directory");
}

}  // namespace
