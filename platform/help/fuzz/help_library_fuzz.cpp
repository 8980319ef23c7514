// Fuzz target: the help-library reader. Whatever the bytes, it either
// refuses the library or gives panels with a number and a non-empty title.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "help_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  pm::HelpLibrary lib;
  std::string why;
  const std::string text(reinterpret_cast<const char *>(data), size);
  if (pm::ParseHelpLibrary(text, &lib, &why)) {
    if (lib.panels.empty()) std::abort();
    for (const auto &[number, panel] : lib.panels)
      if (number == 0 || panel.title.empty()) std::abort();
  } else if (why.empty()) {
    std::abort(); // a refusal says why
  }
  return 0;
}
