// Atomic replacement of Cubic.Eph and its failures. The tests run as root
// in CI, where permission bits stop nothing, so the failures are made in
// ways that hold for root too: a missing directory (the temporary file
// cannot be created), a file-size limit (the write fails as on a full disk)
// and a non-empty directory in the file's place (the rename fails).
#include <csignal>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "preparer.h"
#include "process_run.h"

namespace {

CubicRecord SampleRecord() {
  CubicRecord rec{};
  rec.Month = 5;
  rec.Day = 31;
  rec.Year = 1993;
  for (int i = 0; i < kBodyCount; ++i)
    for (int k = 0; k < 4; ++k) rec.Coef[i][k] = i + 0.25 * k;
  return rec;
}

std::string RecordBytes(const CubicRecord &rec) {
  unsigned char bytes[kCubicRecordSize];
  SerializeCubicRecord(&rec, bytes);
  return std::string(reinterpret_cast<char *>(bytes), sizeof bytes);
}

const std::string kOldFile = "old file, as the clock last read it";

// Both ways of writing: the durable one (Cubic.Eph, through an unnamed
// file where the file system has them) and the one without syncs
// (Cubic.Src, through a named temporary file).
struct Way {
  const char *what;
  bool durable;
};
constexpr Way kWays[] = {{"durable", true}, {"not synced", false}};

bool Write(const Way &way, const std::string &path, const CubicRecord &rec, int *error) {
  if (way.durable) return WriteCubicFile(path.c_str(), &rec, error);
  const std::string bytes = RecordBytes(rec);
  return WriteFileAtomically(path.c_str(), reinterpret_cast<const unsigned char *>(bytes.data()),
                             bytes.size(), error, false);
}

TEST(WriteCubicFile, ReplacesTheOldFileWhole) {
  for (const Way &way : kWays) {
    SCOPED_TRACE(way.what);
    TempDir dir;
    const std::string path = dir / "Cubic.Eph";
    WriteWholeFile(path, kOldFile);
    const CubicRecord rec = SampleRecord();
    int error = 0;
    ASSERT_TRUE(Write(way, path, rec, &error)) << std::strerror(error);
    EXPECT_EQ(ReadWholeFile(path), RecordBytes(rec));
    EXPECT_EQ(ListDir(dir.path()), std::vector<std::string>{"Cubic.Eph"})
        << "no temporary file may be left";
    // The mode a plain create gives: 0666 less the umask.
    const mode_t mask = umask(0);
    umask(mask);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
  }
}

TEST(WriteCubicFile, CreatesAMissingFile) {
  TempDir dir;
  const std::string path = dir / "Cubic.Eph";
  const CubicRecord rec = SampleRecord();
  int error = 0;
  ASSERT_TRUE(WriteCubicFile(path.c_str(), &rec, &error));
  EXPECT_EQ(ReadWholeFile(path).size(), kCubicRecordSize);
}

// The temporary file cannot be created: nothing is written anywhere.
TEST(WriteCubicFile, DirectoryMissing) {
  TempDir dir;
  const std::string path = dir / "gone/Cubic.Eph";
  const CubicRecord rec = SampleRecord();
  int error = 0;
  EXPECT_FALSE(WriteCubicFile(path.c_str(), &rec, &error));
  EXPECT_EQ(error, ENOENT) << std::strerror(error);
  EXPECT_TRUE(ListDir(dir.path()).empty());
}

// Cubic.Eph is a non-empty directory, which no rename can replace.
TEST(WriteCubicFile, NameCannotBeReplaced) {
  for (const Way &way : kWays) {
    SCOPED_TRACE(way.what);
    TempDir dir;
    const std::string path = dir / "Cubic.Eph";
    ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    WriteWholeFile(path + "/keep", kOldFile);
    const CubicRecord rec = SampleRecord();
    int error = 0;
    EXPECT_FALSE(Write(way, path, rec, &error));
    EXPECT_TRUE(error == EISDIR || error == ENOTEMPTY || error == EEXIST)
        << std::strerror(error);
    EXPECT_EQ(ReadWholeFile(path + "/keep"), kOldFile);
    EXPECT_EQ(ListDir(dir.path()), std::vector<std::string>{"Cubic.Eph"});
  }
}

// A file-size limit of 0 bytes makes the write itself fail (EFBIG), as a
// full disk would (ENOSPC): the old file stays and the partial temporary
// file goes. Run in a child, so that the limit binds nothing else.
TEST(WriteCubicFile, WriteFailsLikeAFullDisk) {
  TempDir dir;
  const std::string path = dir / "Cubic.Eph";
  WriteWholeFile(path, kOldFile);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::signal(SIGXFSZ, SIG_IGN); // as the programs' main does
    const rlimit zero{0, 0};
    setrlimit(RLIMIT_FSIZE, &zero);
    const CubicRecord rec = SampleRecord();
    int error = 0;
    const bool ok = WriteCubicFile(path.c_str(), &rec, &error);
    _exit(ok ? 0 : (error == EFBIG ? 1 : 2));
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "the child was killed, signal "
                                 << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 1) << "wanted a failed write with EFBIG";
  EXPECT_EQ(ReadWholeFile(path), kOldFile);
  EXPECT_EQ(ListDir(dir.path()), std::vector<std::string>{"Cubic.Eph"});
}

} // namespace
