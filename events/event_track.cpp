// Tracks: a quantity on a fixed grid with its rate, interpolated between
// samples by the cubic Hermite polynomial of the two ends.
#include <algorithm>
#include <cmath>

#include "event_search.h"

namespace {

// The cubic of segment k in s = (jd - t_k) / step, s in [0, 1]:
// p(s) = c0 + c1 s + c2 s^2 + c3 s^3 (degrees).
struct Cubic {
  double c0, c1, c2, c3;
  double At(double s) const { return ((c3 * s + c2) * s + c1) * s + c0; }
  double Slope(double s) const { return (3.0 * c3 * s + 2.0 * c2) * s + c1; } // per unit s
};

Cubic SegmentCubic(const Track &t, int k) {
  const double y0 = t.y[k], y1 = t.y[k + 1];
  const double m0 = t.m[k] * t.step, m1 = t.m[k + 1] * t.step;
  return {y0, m0, 3.0 * (y1 - y0) - 2.0 * m0 - m1, 2.0 * (y0 - y1) + m0 + m1};
}

int SegmentOf(const Track &t, double jd, double *s) {
  const double u = (jd - t.t0) / t.step;
  int k = static_cast<int>(std::floor(u));
  k = std::clamp(k, 0, t.Segments() - 1);
  *s = u - k;
  return k;
}

// The points in (0, 1) where the cubic's slope is zero, ascending.
int TurningPoints(const Cubic &c, double *s) {
  const double A = 3.0 * c.c3, B = 2.0 * c.c2, C = c.c1;
  int n = 0;
  if (std::fabs(A) < 1e-300) {
    if (B != 0.0) s[n++] = -C / B;
  } else {
    const double disc = B * B - 4.0 * A * C;
    if (disc >= 0.0) {
      // The root of larger magnitude first, then the other from the product,
      // which loses no digits to cancellation.
      const double q = -0.5 * (B + std::copysign(std::sqrt(disc), B));
      if (q != 0.0) s[n++] = q / A, s[n++] = C / q;
      else s[n++] = 0.0;
    }
  }
  int kept = 0;
  for (int i = 0; i < n; ++i)
    if (s[i] > 0.0 && s[i] < 1.0) s[kept++] = s[i];
  if (kept == 2 && s[0] > s[1]) std::swap(s[0], s[1]);
  return kept;
}

} // namespace

double Track::ValueAt(double jd) const {
  double s = 0.0;
  const int k = SegmentOf(*this, jd, &s);
  return SegmentCubic(*this, k).At(s);
}

double Track::RateAt(double jd) const {
  double s = 0.0;
  const int k = SegmentOf(*this, jd, &s);
  return SegmentCubic(*this, k).Slope(s) / step;
}

double GridStart(double from, double step) { return std::floor(from / step) * step; }

Track Difference(const Track &a, const Track &b) {
  Track d;
  d.t0 = a.t0;
  d.step = a.step;
  d.y.resize(a.y.size());
  d.m.resize(a.m.size());
  for (std::size_t k = 0; k < a.y.size(); ++k) {
    d.y[k] = a.y[k] - b.y[k];
    d.m[k] = a.m[k] - b.m[k];
  }
  return d;
}

void Unwrap(std::vector<double> *y) {
  for (std::size_t k = 1; k < y->size(); ++k)
    (*y)[k] = (*y)[k - 1] + AngleDelta((*y)[k], (*y)[k - 1]);
}

std::vector<Crossing> CrossingsOf(const Track &track, const std::function<bool(int)> &wanted) {
  std::vector<Crossing> out;
  for (int k = 0; k < track.Segments(); ++k) {
    const Cubic c = SegmentCubic(track, k);
    double cuts[4] = {0.0};
    double turns[2];
    const int n = TurningPoints(c, turns);
    for (int i = 0; i < n; ++i) cuts[1 + i] = turns[i];
    cuts[1 + n] = 1.0;
    for (int p = 0; p <= n; ++p) {
      const double s0 = cuts[p], s1 = cuts[p + 1];
      const double v0 = c.At(s0), v1 = c.At(s1);
      const bool rising = v1 > v0;
      const double lo = std::fmin(v0, v1), hi = std::fmax(v0, v1);
      // Each multiple of 30 in (lo, hi] when rising, [lo, hi) when falling,
      // so that a value met at a piece's end is counted once.
      for (double m = std::floor(lo / 30.0) * 30.0; m <= hi; m += 30.0) {
        if (rising ? !(m > lo && m <= hi) : !(m >= lo && m < hi)) continue;
        const long k12 = static_cast<long>(std::lround(m / 30.0));
        if (!wanted(static_cast<int>(((k12 % 12) + 12) % 12))) continue;
        const double s = FindRoot([&](double u) { return c.At(u) - m; }, s0, s1, 1e-12);
        if (std::isnan(s)) continue;
        out.push_back({track.TimeOf(k) + s * track.step, m, rising});
      }
    }
  }
  return out;
}

std::vector<int> TurningSegments(const Track &track) {
  std::vector<int> out;
  for (int k = 0; k < track.Segments(); ++k)
    if ((track.m[k] > 0.0) != (track.m[k + 1] > 0.0)) out.push_back(k);
  return out;
}
