// The planetary hour from the Sun's risings and settings.
#include "planetary_hour.h"

#include <cmath>

namespace {

// BodyIndex numbers of the seven rulers.
constexpr int kSun = 0, kMoon = 1, kMercury = 2, kVenus = 3, kMars = 4, kJupiter = 5, kSaturn = 6;
// The Chaldean order, slowest first.
constexpr int kChaldean[7] = {kSaturn, kJupiter, kMars, kSun, kVenus, kMercury, kMoon};
constexpr int kWeekdayRuler[7] = {kSun, kMoon, kMars, kMercury, kJupiter, kVenus, kSaturn};

int ChaldeanPlace(int ruler) {
  for (int k = 0; k < 7; ++k)
    if (kChaldean[k] == ruler) return k;
  return 0;
}

} // namespace

int WeekdayRuler(int weekday) { return kWeekdayRuler[((weekday % 7) + 7) % 7]; }
int NextChaldean(int ruler) { return kChaldean[(ChaldeanPlace(ruler) + 1) % 7]; }

int LocalMeanWeekday(double jd, double longitudeWest) {
  // JD 0.5 less a day's fraction of the longitude begins the local mean
  // day; JD 2451544.5 (2000-01-01) was a Saturday.
  const double day = std::floor(jd - longitudeWest / 360.0 + 0.5);
  const long w = static_cast<long>(std::fmod(day + 1.0, 7.0));
  return static_cast<int>((w + 7) % 7);
}

bool PlanetaryHourAt(double jd, const SunSite &site, const SwissEphemeris *swe,
                     PlanetaryHour *out) {
  *out = PlanetaryHour{};
  SunBracket b;
  if (!SunEventsAround(jd, site, swe, &b)) return false;
  if (!b.havePrevious || !b.haveNext || b.previous.rise == b.next.rise) {
    out->phase = b.up ? SunPhase::kPolarDay : SunPhase::kPolarNight;
    out->nextEvent = b.haveNext ? b.next.jd : 0.0;
    return true;
  }
  const bool day = b.previous.rise;
  out->phase = day ? SunPhase::kDay : SunPhase::kNight;
  out->sunrise = day ? b.previous.jd : b.next.jd;
  out->sunset = day ? b.next.jd : b.previous.jd;
  // The day that a night belongs to began the day before its sunrise.
  const int weekday = LocalMeanWeekday(out->sunrise, site.longitude) - (day ? 0 : 1);
  out->dayRuler = WeekdayRuler(weekday);
  const double length = (b.next.jd - b.previous.jd) / 12.0;
  int n = static_cast<int>(std::floor((jd - b.previous.jd) / length));
  if (n < 0) n = 0;
  if (n > 11) n = 11;
  out->hour = n + 1;
  out->start = b.previous.jd + n * length;
  out->end = n == 11 ? b.next.jd : b.previous.jd + (n + 1) * length;
  const int first = ChaldeanPlace(out->dayRuler) + (day ? 0 : 12);
  out->hourRuler = kChaldean[(first + n) % 7];
  return true;
}
