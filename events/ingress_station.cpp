// A body entering a sign, and a body turning retrograde or direct.
#include <cmath>

#include "event_search.h"

namespace {

constexpr double kStationTolerance = 1.0 / 86400.0; // days

} // namespace

// A field left at -1 does not apply; each finder sets those its kind of event carries.
Event MakeEvent(double jd, EventKind kind, int body) {
  return Event{jd, kind, body, -1, -1, -1, -1, -1, false};
}

void FindIngresses(const EventSource &source, const std::vector<Track> &tracks,
                   std::vector<Event> *out) {
  for (int b = 0; b < kEventBodies; ++b) {
    for (const Crossing &c : CrossingsOf(tracks[b], [](int) { return true; })) {
      // Tracks are unwrapped, so the value can pass 360: 390 gives cusp 30.
      const double cusp = std::fmod(c.value, 360.0);
      // The instant from the ephemeris itself, near the interpolant's.
      const double jd = FindRoot(
          [&](double t) { return AngleDelta(BodyLongitudeAt(source, b, t), cusp); },
          SnappedBracketStart(c.jd), SnappedBracketStart(c.jd) + 3.0 * kPolishSpan, kRootTolerance);
      // With no sign change in the bracket FindRoot gives NaN; the interpolated instant then
      // stands, so the ingress is not lost.
      Event e = MakeEvent(std::isnan(jd) ? c.jd : jd, kEventIngress, b);
      // Rising enters the sign above the cusp, falling the one below: at 390, k is 13 (sign 1) or
      // 12 (sign 0). The double modulo brings a negative k into 0 to 11.
      const long k = std::lround(c.value / 30.0) - (c.rising ? 0 : 1);
      e.sign = static_cast<int>(((k % 12) + 12) % 12);
      e.retrograde = !c.rising;
      out->push_back(e);
    }
  }
}

void FindStations(const EventSource &source, const std::vector<Track> &tracks,
                  std::vector<Event> *out) {
  // The Sun and the Moon never station.
  for (int b = 2; b < kEventBodies; ++b) {
    const Track &t = tracks[b];
    for (int k : TurningSegments(t)) {
      const double jd = FindRoot([&](double u) { return BodySpeedAt(source, b, u); }, t.TimeOf(k),
                                 t.TimeOf(k + 1), kStationTolerance);
      if (std::isnan(jd)) continue;
      Event e = MakeEvent(jd, kEventStation, b);
      // A positive speed at the segment's start means the body was direct before the station.
      e.retrograde = t.m[k] > 0.0;
      out->push_back(e);
    }
  }
}
