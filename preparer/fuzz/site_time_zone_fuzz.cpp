// Fuzz target: cubiprep's time-zone read of the site file. Whatever the
// file holds, the time zone that leaves the reader is finite and less than
// a day, it is the file's first item when that is a number of less than 24
// hours either way and the default otherwise, and the one printed line
// shows that value.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "preparer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static MemoryFile file("Velorin.Dat");
  file.Set(data, size);

  char *printed = nullptr;
  size_t printed_size = 0;
  std::FILE *out = open_memstream(&printed, &printed_size);
  if (out == nullptr) std::abort();
  double tz = 4.0;
  const int opened = ReadTimeZoneFile(file.path(), &tz, out);
  std::fclose(out);
  if (opened != 1 || !(std::fabs(tz) < 24.0)) std::abort();

  char want_line[400];
  std::snprintf(want_line, sizeof want_line, "Time Zone: %lf\n", tz);
  if (std::strcmp(printed, want_line) != 0) std::abort();
  std::free(printed);

  // The same item scanned from memory. A NUL ends a string but not a file,
  // so only inputs without one are compared.
  if (std::memchr(data, 0, size) == nullptr) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    double first = 0.0;
    const bool number = std::sscanf(text.c_str(), "%lf", &first) == 1 && std::fabs(first) < 24.0;
    const double want = number ? first : 4.0;
    if (std::memcmp(&tz, &want, sizeof tz) != 0) std::abort();
  }
  return 0;
}
