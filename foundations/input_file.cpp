// Non-blocking, type-checked opening of input files.
#include "input_file.h"

#include <cerrno>
#include <cstring>

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char *KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory, not a regular file";
  if (S_ISFIFO(mode)) return "a FIFO, not a regular file";
  if (S_ISSOCK(mode)) return "a socket, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a regular file";
  return "not a regular file";
}

} // namespace

InputFile OpenInputFile(const char *path) {
  // O_NONBLOCK makes the open of a FIFO without a writer return at once
  // (and would make a read of it return at once too).
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    if (err == ENOENT || err == ENOTDIR) return {nullptr, InputFileState::kMissing, ""};
    // A socket cannot be opened at all; say what stands there.
    struct stat st;
    if (stat(path, &st) == 0 && !S_ISREG(st.st_mode))
      return {nullptr, InputFileState::kNotRegular, KindOf(st.st_mode)};
    return {nullptr, InputFileState::kUnreadable, std::strerror(err)};
  }
  struct stat st;
  if (fstat(fd, &st) != 0) {
    const int err = errno;
    close(fd);
    return {nullptr, InputFileState::kUnreadable, std::strerror(err)};
  }
  if (!S_ISREG(st.st_mode)) {
    close(fd);
    return {nullptr, InputFileState::kNotRegular, KindOf(st.st_mode)};
  }
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) (void)fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE *f = fdopen(fd, "rb");
  if (f == nullptr) {
    const int err = errno;
    close(fd);
    return {nullptr, InputFileState::kUnreadable, std::strerror(err)};
  }
  return {f, InputFileState::kOpened, ""};
}
