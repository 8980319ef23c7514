// Opening input files: only a regular file is opened, nothing blocks, and
// every other case says why.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "input_file.h"

namespace fs = std::filesystem;

namespace {

class InputFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    char name[] = "/tmp/input_file_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir_ = name;
  }
  void TearDown() override {
    if (socket_ >= 0) close(socket_);
    fs::remove_all(dir_);
  }
  std::string At(const char *name) const { return (dir_ / name).string(); }

  fs::path dir_;
  int socket_ = -1;
};

TEST_F(InputFileTest, OnlyARegularFileOpensAndNothingBlocks) {
  { std::ofstream(At("plain")) << "5\n71W14\n42N23\n"; }
  { std::ofstream(At("empty")); }
  fs::create_directory(At("dir"));
  ASSERT_EQ(mkfifo(At("fifo").c_str(), 0644), 0);
  fs::create_symlink(At("fifo"), At("link_to_fifo"));
  fs::create_symlink(At("loop_b"), At("loop_a"));
  fs::create_symlink(At("loop_a"), At("loop_b"));
  socket_ = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(socket_, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", At("socket").c_str());
  ASSERT_EQ(bind(socket_, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);

  struct Case {
    std::string path;
    InputFileState state;
    std::string reason;
  } cases[] = {
      {At("plain"), InputFileState::kOpened, ""},
      {At("empty"), InputFileState::kOpened, ""},
      {At("absent"), InputFileState::kMissing, ""},
      {At("plain") + "/below", InputFileState::kMissing, ""}, // a file on the way
      {At("dir"), InputFileState::kNotRegular, "a directory, not a regular file"},
      // With no writer, a plain open of a FIFO waits for one forever.
      {At("fifo"), InputFileState::kNotRegular, "a FIFO, not a regular file"},
      {At("link_to_fifo"), InputFileState::kNotRegular, "a FIFO, not a regular file"},
      {"/dev/null", InputFileState::kNotRegular, "a device, not a regular file"},
      {At("socket"), InputFileState::kNotRegular, "a socket, not a regular file"},
      {At("loop_a"), InputFileState::kUnreadable, std::strerror(ELOOP)},
  };
  alarm(20); // a blocking open ends the test by the signal instead of hanging it
  for (const Case &c : cases) {
    const InputFile in = OpenInputFile(c.path.c_str());
    EXPECT_EQ(in.state, c.state) << c.path;
    EXPECT_EQ(std::string(in.reason), c.reason) << c.path;
    EXPECT_EQ(in.file != nullptr, c.state == InputFileState::kOpened) << c.path;
    if (in.file) std::fclose(in.file);
  }
  alarm(0);
}

// The opened file reads in blocking mode, from its start, to its end.
TEST_F(InputFileTest, OpenedFileReadsWhole) {
  const std::string text(100000, 'x');
  { std::ofstream(At("big"), std::ios::binary) << text; }
  const InputFile in = OpenInputFile(At("big").c_str());
  ASSERT_EQ(in.state, InputFileState::kOpened);
  std::string got;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, in.file)) > 0) got.append(buf, n);
  EXPECT_EQ(std::ferror(in.file), 0);
  EXPECT_EQ(got, text);
  std::fclose(in.file);
}

// Without a permission to read, the reason is the system's (as root
// permission bits do not bind, so the case needs another user).
TEST_F(InputFileTest, FileWithoutReadPermissionIsUnreadable) {
  if (geteuid() == 0) GTEST_SKIP() << "as root every file can be read; the fault tables cover it";
  { std::ofstream(At("secret")) << "5\n"; }
  fs::permissions(At("secret"), fs::perms::none);
  const InputFile in = OpenInputFile(At("secret").c_str());
  EXPECT_EQ(in.state, InputFileState::kUnreadable);
  EXPECT_EQ(std::string(in.reason), std::strerror(EACCES));
}

} // namespace
