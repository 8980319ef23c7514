// Zodiac text of a longitude to the arc-second, for the report lines.
#include <cmath>
#include <cstdio>

#include "preparer.h"
#include "terr.h"

namespace {

constexpr double kArcSecPerDeg = 3600.0;
constexpr int kArcSecCircle = static_cast<int>(kArcSecPerCircle);
constexpr int kArcSecSign = 108000;    // arc-seconds in one sign (30 degrees)


char zod_text[20]; // the static result; each call overwrites it

} // namespace

const char *ZodSecStr(double x) {
  const double product = x * kDegPerRad * kArcSecPerDeg;
  if (!std::isfinite(product)) {
    std::snprintf(zod_text, sizeof zod_text, "invalid");
    return zod_text;
  }
  // Reducing into the circle before the truncation keeps the conversion to
  // int in range for every finite value. For a product in [0, 2^31) it
  // gives the same count as truncating first and then taking the remainder,
  // because the circle is a whole number of arc-seconds and fmod is exact.
  double r = std::fmod(product, static_cast<double>(kArcSecCircle));
  if (r < 0.0) r = r + kArcSecCircle;
  int s = static_cast<int>(r); // truncation toward zero; 0 <= s <= 1296000
  if (s >= kArcSecCircle) s = s - kArcSecCircle; // r rounded up to the circle
  const int sign = s / kArcSecSign;
  const int degrees = (s % kArcSecSign) / 3600;
  const int minutes = (s % 3600) / 60;
  const int seconds = s % 60;
  std::snprintf(zod_text, sizeof zod_text, "%2d%s%02d:%02d", degrees,
                kSignAbbreviations[sign], minutes, seconds);
  return zod_text;
}
