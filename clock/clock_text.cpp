// Zodiac, clock and sidereal-time texts.
#include "clock_text.h"

#include <cmath>
#include <cstdio>

#include "terr.h"

namespace {

// Turns angles and times into the clock's texts and whole arc-seconds. ZodStr and ArcSecPos share
// TruncatedArcSec and reduce its count as a double before converting to an integer, so a huge
// value cannot overflow; the first folds negatives into the turn, the second keeps their sign.
constexpr long kTurn = kArcSecPerCircle;
constexpr long kSign = kArcSecPerSign;


char zodBuffer[20];

// Truncated arc-seconds of x, as a double; 0 for a non-finite value.
double TruncatedArcSec(double x) {
  const double s = std::trunc(x * kClockDegPerRad * 3600.0);
  // A finite but huge x can reach infinity in the product, so the result is tested, not x.
  return std::isfinite(s) ? s : 0.0;
}

} // namespace

const char *ZodStr(double x) {
  double s = std::fmod(TruncatedArcSec(x), static_cast<double>(kTurn));
  if (s < 0.0) s += kTurn;
  const long n = static_cast<long>(s) % kTurn; // -0.0 and the full turn give 0
  const long sign = n / kSign;
  // 45.5 degrees is 163800 arc-seconds: sign 1, 15 degrees, 30 minutes, 0 tenths.
  const long degrees = (n % kSign) / 3600;
  const long minutes = (n % 3600) / 60;
  const long tenths = (n % 60) / 6;
  std::snprintf(zodBuffer, sizeof zodBuffer, "%2ld%s%02ld.%ld'", degrees, kSignAbbreviations[sign],
                minutes, tenths);
  return zodBuffer;
}

int ArcSecPos(double x) {
  const double s = std::fmod(TruncatedArcSec(x), static_cast<double>(kTurn));
  return static_cast<int>(s);
}

void FormatClockText(char *buf, unsigned long size, int hours, int minutes, int seconds) {
  // Hour 0 gives 12, hour 12 gives 12 and hour 13 gives 1.
  const int h12 = (hours + 11) % 12 + 1;
  const char letter = hours <= 11 ? 'A' : 'P';
  std::snprintf(buf, size, "%2d:%02d:%02d%cM", h12, minutes, seconds, letter);
}

void FormatSidTime(char *buf, unsigned long size, double ramc) {
  std::snprintf(buf, size, "%8f", ramc * kClockDegPerRad / 15.0);
}

void FormatShownClockText(char *buf, unsigned long size, int year, int month, int day, int hours,
                          int minutes) {
  std::snprintf(buf, size, "not now %04d-%02d-%02d %d:%02d%cM", year, month, day,
                (hours + 11) % 12 + 1, minutes, hours <= 11 ? 'A' : 'P');
}
