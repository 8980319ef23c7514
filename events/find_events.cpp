// The events of a span: the bodies' tracks, then each finder over them.
#include <algorithm>
#include <cmath>

#include "event_search.h"

namespace {

constexpr double kTrackStep = 0.5; // days between the bodies' samples
// The Moon stays at most some two and a half days in a sign: the void of
// course in force at the span's start began at most that long before it.
constexpr double kLookBack = 3.0; // days

bool Wanted(EventKinds kinds, EventKind k) { return (kinds & KindBit(k)) != 0; }

} // namespace

int FindEvents(double from, double to, const EventSite &site, const EventSource &source,
               EventKinds kinds, std::vector<Event> *events, int *year) {
  events->clear();
  double t0 = GridStart(from - kLookBack, kTrackStep);
  const double t1 = to + kTrackStep;
  // At the first years of the ephemeris the look back is given up (a void
  // of course in force at from is then not found), not the span.
  if (EphemerisSpanStatus(source, t0, t1, year) != kSpanOk) t0 = GridStart(from, kTrackStep);
  const int status = EphemerisSpanStatus(source, t0, t1, year);
  if (status != kSpanOk) return status;

  const int n = static_cast<int>(std::ceil((t1 - t0) / kTrackStep)) + 1;
  std::vector<Track> tracks(kEventBodies);
  for (Track &t : tracks) {
    t.t0 = t0;
    t.step = kTrackStep;
    t.y.resize(n);
    t.m.resize(n);
  }
  for (int k = 0; k < n; ++k) {
    double lon[kEventBodies], speed[kEventBodies];
    if (!BodiesAt(source, tracks[0].TimeOf(k), lon, speed)) {
      int month = 0, day = 0;
      // The speed's difference reaches a moment before the sample.
      MeeusCalDate(tracks[0].TimeOf(k) - 0.01, year, &month, &day);
      return source.swe != nullptr ? kSpanNoFiles : kSpanNoTable;
    }
    for (int b = 0; b < kEventBodies; ++b) tracks[b].y[k] = lon[b], tracks[b].m[k] = speed[b];
  }
  for (Track &t : tracks) Unwrap(&t.y);

  std::vector<Event> found, ingresses, aspects;
  const bool needVoid = Wanted(kinds, kEventVoidStart) || Wanted(kinds, kEventVoidEnd);
  if (Wanted(kinds, kEventIngress) || needVoid) FindIngresses(source, tracks, &ingresses);
  if (Wanted(kinds, kEventAspect) || needVoid) FindExactAspects(source, tracks, &aspects);
  if (Wanted(kinds, kEventStation)) FindStations(source, tracks, &found);
  if (Wanted(kinds, kEventAngle)) FindAngles(source, site, tracks, from, to, &found);
  if (needVoid) {
    std::sort(ingresses.begin(), ingresses.end(),
              [](const Event &a, const Event &b) { return a.jd < b.jd; });
    std::sort(aspects.begin(), aspects.end(),
              [](const Event &a, const Event &b) { return a.jd < b.jd; });
    FindVoidOfCourse(ingresses, aspects, &found);
  }
  if (Wanted(kinds, kEventSunrise) || Wanted(kinds, kEventSunset) || Wanted(kinds, kEventHour)) {
    // The hours in force at from began at the sunrise before it, which may
    // be a day earlier (two, near a polar circle).
    std::vector<Event> sun, hours;
    const double start = Wanted(kinds, kEventHour) ? from - 2.0 : from;
    const double end = Wanted(kinds, kEventHour) ? to + 2.0 : to;
    if (!FindSunEvents(source, site, start, end, &sun)) return kSpanNoFiles;
    if (Wanted(kinds, kEventHour)) FindPlanetaryHours(sun, site.longitude, &hours);
    found.insert(found.end(), sun.begin(), sun.end());
    found.insert(found.end(), hours.begin(), hours.end());
  }
  found.insert(found.end(), ingresses.begin(), ingresses.end());
  found.insert(found.end(), aspects.begin(), aspects.end());

  for (const Event &e : found)
    if (Wanted(kinds, e.kind) && e.jd >= from && e.jd < to) events->push_back(e);
  std::stable_sort(events->begin(), events->end(), [](const Event &a, const Event &b) {
    return a.jd != b.jd ? a.jd < b.jd : a.kind < b.kind;
  });
  return kSpanOk;
}
