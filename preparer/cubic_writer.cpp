// Atomic replacement of Cubic.Eph: a reader (or a crash) sees either the
// old file or the complete new one, never a partial record.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "preparer.h"

namespace {

// Writes all of bytes to fd, going on after short writes and interrupts.
bool WriteAll(int fd, const unsigned char *bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, bytes, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// The directory part of path, for the fsync after the rename.
std::string DirectoryOf(const char *path) {
  const char *slash = std::strrchr(path, '/');
  if (slash == nullptr) return ".";
  if (slash == path) return "/";
  return std::string(path, static_cast<std::size_t>(slash - path));
}

} // namespace

bool WriteCubicFile(const char *path, const CubicRecord *rec, int *error) {
  unsigned char bytes[kCubicRecordSize];
  SerializeCubicRecord(rec, bytes);

  // A file-size limit would otherwise end the process by this signal in the
  // middle of the write; ignored, the write fails with EFBIG like a full disk.
  std::signal(SIGXFSZ, SIG_IGN);

  std::string temp = std::string(path) + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    *error = errno;
    return false;
  }
  // mkstemp creates the file for its owner alone; give it the mode that a
  // plain create would (0666 less the umask). A file system without modes
  // refuses this, which harms nothing, so the result is not examined.
  const mode_t mask = umask(0);
  umask(mask);
  (void)fchmod(fd, 0666 & ~mask);
  int failed = 0;
  if (!WriteAll(fd, bytes, sizeof bytes)) failed = errno;
  if (failed == 0 && fsync(fd) != 0) failed = errno;
  if (close(fd) != 0 && failed == 0) failed = errno;
  if (failed == 0 && rename(temp.c_str(), path) != 0) failed = errno;
  if (failed != 0) {
    unlink(temp.c_str());
    *error = failed;
    return false;
  }
  // Makes the rename itself durable. The new file is in place already, so
  // a directory that cannot be synced is not reported.
  const int dir = open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}
