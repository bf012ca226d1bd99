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
  // A plain open would wait here for good (the test would hang, not fail).
  engine::Result<std::FILE*> refused = engine::openForWriting(fifo);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().what, "a FIFO that nothing reads");
  EXPECT_EQ(refused.error().file, fifo);

  // With a reader, the bytes arrive.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  engine::Result<std::FILE*> opened = engine::openForWriting(fifo);
  ASSERT_TRUE(opened) << opened.error().message();
  std::FILE* f = *opened;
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
  engine::Result<std::FILE*> opened = engine::openForWriting(file.string());
  ASSERT_TRUE(opened) << opened.error().message();
  std::FILE* f = *opened;
  std::fputs("new", f);
  ASSERT_EQ(std::fclose(f), 0);
  std::ifstream in(file);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");

  engine::Result<std::FILE*> missing = engine::openForWriting((dir.path() / "no" / "x").string());
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().what, "No such file or directory");
}

}  // namespace
