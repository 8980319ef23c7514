// Fuzz target: the report's zodiac text over arbitrary doubles. The text is
// "invalid" for a longitude whose arc-second count is no finite number, and
// otherwise nine characters "DDSsMM:SS" (degrees 0 to 29 right-aligned, one
// of the twelve signs, minutes and seconds 00 to 59) that read the count of
// whole arc-seconds in the longitude's direction.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fuzz_support.h"
#include "preparer.h"
#include "terr.h"

namespace {

constexpr long kCircle = 1296000; // arc-seconds


// Two digits at p as a number, or -1.
int TwoDigits(const char *p) {
  if (p[0] < '0' || p[0] > '9' || p[1] < '0' || p[1] > '9') return -1;
  return (p[0] - '0') * 10 + (p[1] - '0');
}

void CheckText(double x) {
  const char *t = ZodSecStr(x);
  if (!std::isfinite(x * 57.2957795130823 * 3600.0)) {
    CHECK(std::strcmp(t, "invalid") == 0);
    return;
  }
  // Layout: 0-1 degrees, 2-3 sign, 4-5 minutes, 6 colon, 7-8 seconds.
  CHECK(std::strlen(t) == 9 && t[6] == ':');
  const char lead[2] = {t[0] == ' ' ? '0' : t[0], t[1]};
  const int degrees = TwoDigits(lead);
  const int minutes = TwoDigits(t + 4);
  const int seconds = TwoDigits(t + 7);
  CHECK(degrees >= 0 && degrees <= 29 && (t[0] != '0'));
  CHECK(minutes >= 0 && minutes <= 59 && seconds >= 0 && seconds <= 59);
  int sign = 0;
  while (sign < 12 && std::strncmp(t + 2, kSignAbbreviations[sign], 2) != 0) ++sign;
  CHECK(sign < 12);
  const long shown = sign * 108000L + degrees * 3600L + minutes * 60L + seconds;

  // The direction in whole arc-seconds, worked out in long double from the
  // same product; the double count may differ by one at an exact boundary.
  long double r = std::fmod(static_cast<long double>(x * 57.2957795130823 * 3600.0),
                            static_cast<long double>(kCircle));
  if (r < 0) r += kCircle;
  const long want = static_cast<long>(r) % kCircle;
  long d = shown - want;
  if (d > kCircle / 2) d -= kCircle;
  if (d < -kCircle / 2) d += kCircle;
  CHECK(d >= -1 && d <= 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  for (size_t i = 0; i + sizeof(double) <= size; i += sizeof(double)) {
    double x;
    std::memcpy(&x, data + i, sizeof x);
    CheckText(x);
  }
  return 0;
}
