// Sunrise, sunset and the planetary hours between them, from the clock's
// rising and setting of the Sun and its Chaldean rulers.
#include <cmath>

#include "event_search.h"
#include "planetary_hour.h"
#include "sun_horizon.h"

namespace {

// Past a rising or setting before looking for the next (days): the
// library's search from the instant itself can give that instant again.
constexpr double kPastEvent = 1.0 / 86400.0;

} // namespace

bool FindSunEvents(const EventSource &source, const EventSite &site, double from, double to,
                   std::vector<Event> *out) {
  const SunSite sun{site.latitude * kDegPerRad, site.longitude * kDegPerRad};
  for (double t = from; t < to;) {
    SunEvent next;
    bool have = false;
    if (source.swe == nullptr) {
      SunBracket b;
      SunEventsAround(t, sun, nullptr, &b);
      have = b.haveNext, next = b.next;
    } else {
      // The library's next rising and next setting; the earlier of the two.
      for (bool rise : {true, false}) {
        double jd = 0.0;
        const int r = SweSunRiseSet(source.swe, t, sun.latitude, sun.longitude, rise, &jd);
        if (r == -1) return false;
        if (r == 0 && jd > t && (!have || jd < next.jd)) have = true, next = SunEvent{jd, rise};
      }
    }
    if (!have) {
      t += kSunSearchDays; // polar day or night: nothing to the end of the search
      continue;
    }
    if (next.jd >= to) break;
    out->push_back(MakeEvent(next.jd, next.rise ? kEventSunrise : kEventSunset, 0));
    t = next.jd + kPastEvent;
  }
  return true;
}

void FindPlanetaryHours(const std::vector<Event> &sun, double longitudeWest,
                        std::vector<Event> *out) {
  // Each sunrise followed by its sunset and the next sunrise makes a day of
  // twelve hours and a night of twelve; where the Sun does not set or rise
  // (polar day and night) there is no hour.
  for (std::size_t k = 0; k + 2 < sun.size(); ++k) {
    const Event &rise = sun[k], &set = sun[k + 1], &next = sun[k + 2];
    if (rise.kind != kEventSunrise || set.kind != kEventSunset || next.kind != kEventSunrise)
      continue;
    int ruler = WeekdayRuler(LocalMeanWeekday(rise.jd, longitudeWest * kDegPerRad));
    for (int h = 0; h < 24; ++h) {
      const double jd = h < 12 ? rise.jd + (set.jd - rise.jd) * h / 12.0
                               : set.jd + (next.jd - set.jd) * (h - 12) / 12.0;
      Event e = MakeEvent(jd, kEventHour, ruler);
      e.ruler = ruler;
      out->push_back(e);
      ruler = NextChaldean(ruler);
    }
  }
}
