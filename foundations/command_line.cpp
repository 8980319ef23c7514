// Options of a command line: flags and options with a value.
#include "command_line.h"

#include <cstring>

bool CommandLine::Flag(const char *name) const { return std::strcmp(argv_[i_], name) == 0; }

bool CommandLine::Valued(const char *name, const char **value) {
  const char *a = argv_[i_];
  const std::size_t n = std::strlen(name);
  if (std::strncmp(a, name, n) != 0) return false;
  if (a[n] == '=') {
    *value = a + n + 1;
    return true;
  }
  if (a[n] != '\0') return false;
  *value = (i_ + 1 < argc_) ? argv_[++i_] : nullptr;
  return true;
}
