// Fuzz target: the clock's texts and arc-second positions over arbitrary
// doubles. Every text is nine characters of the zodiac form and every
// position lies within one turn.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "clock_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  for (size_t i = 0; i + sizeof(double) <= size; i += sizeof(double)) {
    double x;
    std::memcpy(&x, data + i, sizeof x);
    const char *t = ZodStr(x);
    if (std::strlen(t) != 9 || t[8] != '\'' || t[6] != '.') std::abort();
    const int pos = ArcSecPos(x);
    if (pos <= -1296000 || pos >= 1296000) std::abort();
  }
  return 0;
}
