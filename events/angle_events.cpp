// Bodies reaching the Midheaven, the Ascendant, the Descendant and the IC.
// The angles sweep the zodiac once a day, so they are sampled every few
// minutes; the bodies, which move little in that time, come from their
// tracks, whose interpolation is far inside an arc-second.
#include <algorithm>
#include <cmath>

#include "event_search.h"

namespace {

constexpr double kAngleStep = 10.0 / 1440.0; // days
// A change of sign between two samples larger than this is the Ascendant
// jumping to the other intersection inside a polar circle, not a body met.
constexpr double kLargestMeeting = 45.0; // degrees

// The nutation of the precise chart, linear between the tracks' samples.
struct NutationTrack {
  double t0 = 0.0, step = 0.0;
  std::vector<ChartNutation> n;
  ChartNutation At(double jd) const {
    if (n.empty() || !n[0].have) return {};
    const double u = (jd - t0) / step;
    const int k = std::clamp(static_cast<int>(std::floor(u)), 0, static_cast<int>(n.size()) - 2);
    const double s = u - k;
    ChartNutation r;
    r.have = true;
    r.nutation.Longitude = n[k].nutation.Longitude * (1 - s) + n[k + 1].nutation.Longitude * s;
    r.nutation.TrueObliquity =
        n[k].nutation.TrueObliquity * (1 - s) + n[k + 1].nutation.TrueObliquity * s;
    return r;
  }
};

void AnglesOf(double mc, double asc, double *angle) {
  angle[kAngleMc] = mc;
  angle[kAngleAsc] = asc;
  angle[kAngleDesc] = std::fmod(asc + 180.0, 360.0);
  angle[kAngleIc] = std::fmod(mc + 180.0, 360.0);
}

} // namespace

void FindAngles(const EventSource &source, const EventSite &site, const std::vector<Track> &tracks,
                double from, double to, std::vector<Event> *out) {
  NutationTrack nut;
  nut.t0 = tracks[0].t0;
  nut.step = tracks[0].step;
  for (std::size_t k = 0; k < tracks[0].y.size(); ++k)
    nut.n.push_back(NutationAt(source, nut.t0 + nut.step * static_cast<double>(k)));
  const auto angleAt = [&](double jd, int which) {
    double mc = 0.0, asc = 0.0, angle[4];
    AnglesAt(site, jd, nut.At(jd), &mc, &asc);
    AnglesOf(mc, asc, angle);
    return angle[which];
  };

  const double start = GridStart(from, kAngleStep);
  double before[4][kEventBodies] = {};
  for (long i = 0;; ++i) {
    const double jd = start + kAngleStep * static_cast<double>(i);
    if (jd > to + kAngleStep) break;
    double mc = 0.0, asc = 0.0, angle[4];
    AnglesAt(site, jd, nut.At(jd), &mc, &asc);
    AnglesOf(mc, asc, angle);
    for (int b = 0; b < kEventBodies; ++b) {
      const double lon = tracks[b].ValueAt(jd);
      for (int a = 0; a < 4; ++a) {
        const double now = AngleDelta(angle[a], lon);
        const double was = before[a][b];
        before[a][b] = now;
        if (i == 0 || (was < 0.0) == (now < 0.0) || std::fabs(was) > kLargestMeeting ||
            std::fabs(now) > kLargestMeeting)
          continue;
        const double t = FindRoot(
            [&](double u) { return AngleDelta(angleAt(u, a), tracks[b].ValueAt(u)); },
            jd - kAngleStep, jd, kRootTolerance);
        if (std::isnan(t)) continue;
        // A jump inside the step leaves a root that is no meeting.
        if (std::fabs(AngleDelta(angleAt(t, a), tracks[b].ValueAt(t))) > 1e-4) continue;
        Event e = MakeEvent(t, kEventAngle, b);
        e.angle = a;
        out->push_back(e);
      }
    }
  }
}
