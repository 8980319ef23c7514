// The details view's lines.
#include "details_text.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <ctime>

#include "clock_text.h"
#include "terr.h"
#include "time_text.h"

namespace {

// Rows of the right column kept for the planetary hour, with its heading.
constexpr int kHourRows = 5;
// Rows of the left column before the cusps' heading.
constexpr int kBodyRows = 1 + kBodyCount;

// ZodStr takes radians, while the chart's longitudes are in degrees.
std::string Zod(double degrees) { return ZodStr(degrees * kRadPerDeg); }

// The local date and time of a Julian Day of UT, as strftime's format.
std::string Local(double jd, double zoneHours, const char *format) {
  // The zone is taken off the day itself and the result formatted as if it were UT: with zoneHours
  // 4, 12:00 UT reads 08:00.
  return UtcTimeText(UnixTimeOfJd(jd - zoneHours / 24.0), format);
}

std::string LocalClock(double jd, double zoneHours) { return Local(jd, zoneHours, "%H:%M:%S"); }

std::string Left(double minutes) {
  // Rounded up before the unit is chosen, so a started minute counts in full: 12.2 gives "13 min
  // left", and 59.5 becomes 60 and prints as "1 h 00 min left".
  const long m = std::lround(std::ceil(minutes));
  char text[64];
  if (m < 60) std::snprintf(text, sizeof text, "%ld min left", m);
  else std::snprintf(text, sizeof text, "%ld h %02ld min left", m / 60, m % 60);
  return text;
}

// Declared apart from its definition to carry the attribute, which lets the compiler check the
// arguments against the format.
std::string Printf(const char *format, ...) __attribute__((format(printf, 1, 2)));
std::string Printf(const char *format, ...) {
  // Longer text is cut at 127 bytes, and a degree sign takes two of them.
  char text[128];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

} // namespace

// Fills two columns of fixed rows. The left has the bodies, then the cusps; the right has the
// aspects from the top and the planetary hour in its last kHourRows rows. The reset of *out leaves
// unused rows empty.
void FormatDetails(const ChartReading &c, double zoneHours, DetailsText *out, int firstAspect) {
  *out = DetailsText{};
  std::string *left = out->left, *right = out->right;
  left[0] = "Body      Longitude     Speed  House";
  for (int i = 0; i < kBodyCount; ++i) {
    const BodyMotion &b = c.bodies[i];
    left[1 + i] = Printf("%-8s %s %-1s %9.4f   %2d", ChartPointName(i), Zod(b.longitude).c_str(),
                         MotionMark(b.state), b.speed, c.house[i]);
  }
  char system[32];
  // Copied because the first letter is changed, and the name itself is constant.
  std::snprintf(system, sizeof system, "%s", HouseSystemName(c.houses));
  if (system[0] >= 'a' && system[0] <= 'z') system[0] = static_cast<char>(system[0] - 'a' + 'A');
  left[kBodyRows] = Printf("Cusps (%s)", system);
  for (int h = 0; h < 6; ++h)
    left[kBodyRows + 1 + h] = Printf("%2d %s     %2d %s", h + 1, Zod(c.cusps[h]).c_str(), h + 7,
                                     Zod(c.cusps[h + 6]).c_str());

  right[0] = "Aspects                        Orb";
  // Rows left for aspects once their heading and the hour block are taken off. If room were 13, 20
  // aspects would show 12 at a time, the 13th row giving the range; first could then be at most 8,
  // for "9-20 of 20".
  const int room = kDetailsRows - kHourRows - 1;
  const bool paged = c.aspectCount > room;
  const int shown = paged ? room - 1 : c.aspectCount; // the last row tells the page
  const int first = paged ? std::clamp(firstAspect, 0, c.aspectCount - shown) : 0;
  // The clamped value goes back to the caller, so that scrolling past either end does not add up.
  out->firstAspect = first;
  out->aspectRows = shown;
  for (int k = 0; k < shown; ++k) {
    const Aspect &a = c.aspects[first + k];
    const int whole = static_cast<int>(a.orb);
    // Cut, not rounded, so the minutes stay below 60: an orb of 2.999 prints as 2 degrees 59',
    // where rounding would give 60'.
    const int minutes = static_cast<int>((a.orb - whole) * 60.0);
    right[1 + k] = Printf("%-8s %-11s %-8s %2d%s%02d' %s", ChartPointName(a.a), AspectName(a.kind),
                          ChartPointName(a.b), whole, "\xc2\xb0", minutes,
                          a.applying ? "applying" : "separating");
  }
  if (paged)
    right[1 + shown] =
        Printf("%d-%d of %d (Up, Down)", first + 1, first + shown, c.aspectCount);
  // With no aspects the loop writes nothing, so row 1 is free for this text.
  if (c.aspectCount == 0) right[1] = "none within the orbs";

  std::string *hour = right + kDetailsRows - kHourRows;
  hour[0] = "Planetary hour";
  const PlanetaryHour &p = c.hour;
  if (p.phase == SunPhase::kDay || p.phase == SunPhase::kNight) {
    const bool day = p.phase == SunPhase::kDay;
    hour[1] = Printf("Day of %s%s", p.dayRuler < 2 ? "the " : "", ChartPointName(p.dayRuler));
    hour[2] = Printf("Hour %d of the %s: %s%s", p.hour, day ? "day" : "night",
                     p.hourRuler < 2 ? "the " : "", ChartPointName(p.hourRuler));
    // Both times are in days, hence 1440 minutes: 0.02 day is 28.8, shown as "29 min left".
    hour[3] = "until " + LocalClock(p.end, zoneHours) + ", " + Left((p.end - c.jd) * 1440.0);
    hour[4] = "Sunrise " + LocalClock(p.sunrise, zoneHours) + ", sunset " +
              LocalClock(p.sunset, zoneHours);
  } else {
    const bool polarDay = p.phase == SunPhase::kPolarDay;
    hour[1] = polarDay ? "Polar day: the Sun does not set" : "Polar night: the Sun does not rise";
    hour[2] = "within three days; no planetary hour";
    // Without a known next event the row stays empty. The date is printed too, as the event may be
    // many days away.
    if (p.nextEvent > 0.0)
      hour[3] = std::string(polarDay ? "It sets" : "It rises") + " " +
                Local(p.nextEvent, zoneHours, "%Y-%m-%d %H:%M");
  }
}
