// What the fuzz targets share: a CHECK that aborts with the broken promise,
// and the fuzz input as a file the readers open by name.
// The fuzz input as a file that the readers open by name: an anonymous
// in-memory file (memfd), named through /proc/self/fd. No directory to
// clean up, and the readers take their real path through fopen and fread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

// Names the broken promise on standard error, then aborts: the fuzzer
// keeps the input that did it.
#define CHECK(cond)                                                           \
  do {                                                                        \
    if (!(cond)) {                                                            \
      std::fprintf(stderr, "%s:%d: broken: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                           \
    }                                                                         \
  } while (0)

class MemoryFile {
public:
  explicit MemoryFile(const char *name) : fd_(memfd_create(name, 0)) {
    if (fd_ < 0) {
      std::perror("memfd_create");
      std::abort();
    }
    path_ = "/proc/self/fd/" + std::to_string(fd_);
  }
  // Makes bytes the whole content of the file.
  void Set(const std::uint8_t *data, std::size_t size) {
    if (ftruncate(fd_, 0) != 0) std::abort();
    std::size_t done = 0;
    while (done < size) {
      const ssize_t n = pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
      if (n <= 0) std::abort();
      done += static_cast<std::size_t>(n);
    }
  }
  const char *path() const { return path_.c_str(); }

private:
  int fd_;
  std::string path_;
};
