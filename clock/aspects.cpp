// The five aspects, their orbs and their motion.
#include "aspects.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Finds which pairs of chart points stand in an aspect. FindAspects folds each pair's longitudes
// into a signed arc, matches its size against the exact angles within the allowed orbs, and uses
// the arc's sign with the two speeds to tell applying from separating. The angle and name tables
// are both indexed by AspectType, so their order must follow the enum.
constexpr double kAngles[kAspectKinds] = {0.0, 60.0, 90.0, 120.0, 180.0}; // degrees
constexpr const char *kNames[kAspectKinds] = {"conjunction", "sextile", "square", "trine",
                                              "opposition"};

// b - a folded into (-180, 180] degrees.
double SignedArc(double a, double b) {
  // fmod leaves a value between -360 and 360, so one fold is enough: 350 to 10 gives -340, then
  // 20.
  double d = std::fmod(b - a, 360.0);
  if (d > 180.0) d -= 360.0;
  if (d <= -180.0) d += 360.0;
  return d;
}

} // namespace

double AspectAngle(AspectType kind) { return kAngles[kind]; }
const char *AspectName(AspectType kind) { return kNames[kind]; }

bool AspectByName(const char *name, AspectType *kind) {
  for (int k = 0; k < kAspectKinds; ++k) {
    if (std::strcmp(name, kNames[k]) == 0) {
      *kind = static_cast<AspectType>(k);
      return true;
    }
  }
  return false;
}

double Separation(double a, double b) { return std::fabs(SignedArc(a, b)); }

int FindAspects(const ChartPoint *points, int count, const AspectOrbs &orbs, Aspect *out,
                int max) {
  int n = 0;
  for (int i = 0; i < count; ++i) {
    for (int j = i + 1; j < count; ++j) {
      if (points[i].angle && points[j].angle) continue;
      const double arc = SignedArc(points[i].longitude, points[j].longitude);
      const double sep = std::fabs(arc);
      int best = -1;
      double bestOrb = 0.0;
      for (int k = 0; k < kAspectKinds; ++k) {
        const double allowed = points[i].angle || points[j].angle ? orbs.angles : orbs.orb[k];
        const double orb = std::fabs(sep - kAngles[k]);
        // The strict comparison keeps the earlier kind when two are equally close.
        if (orb <= allowed && (best < 0 || orb < bestOrb)) best = k, bestOrb = orb;
      }
      if (best < 0 || n >= max) continue;
      // The rate of the separation: the signed arc grows at the speeds'
      // difference, and the separation is its size.
      const double rate = (points[j].speed - points[i].speed) * (arc < 0.0 ? -1.0 : 1.0);
      const double off = sep - kAngles[best]; // > 0: wider than exact
      // A separation of 118 near a trine has off -2, so a growing separation is applying; an exact
      // aspect or equal speeds give 0, which counts as separating.
      out[n++] = Aspect{i, j, static_cast<AspectType>(best), bestOrb, off * rate < 0.0};
    }
  }
  std::stable_sort(out, out + n, [](const Aspect &x, const Aspect &y) {
    if (x.applying != y.applying) return x.applying;
    return x.orb < y.orb;
  });
  return n;
}
