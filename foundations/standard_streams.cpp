// Standard streams opened at start and checked at the end.
#include "standard_streams.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

int FirstFailure = 0; // errno of the first failed flush of standard output

} // namespace

void OpenStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // open returns the lowest free descriptor, which is fd itself.
    const int got = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (got >= 0 && got != fd) close(got);
  }
}

bool FlushStandardOutput() {
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  if (!flushed && FirstFailure == 0) FirstFailure = errno;
  return flushed && std::ferror(stdout) == 0;
}

int FinishStandardOutput(int status) {
  if (FlushStandardOutput()) return status;
  std::fprintf(stderr, "%s: cannot write standard output: %s\n", program_invocation_short_name,
               FirstFailure != 0 ? std::strerror(FirstFailure) : "write error");
  return status == 0 ? 1 : status;
}
