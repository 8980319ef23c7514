// Brent's method: bisection's certainty with the speed of inverse quadratic
// interpolation where the function is smooth.
#include <cmath>
#include <limits>
#include <utility>

#include "event_search.h"

// The result lies in [-180, 180): 10 against 350 gives 20, and exactly half a turn gives -180.
double AngleDelta(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d < -180.0) d += 360.0;
  if (d >= 180.0) d -= 360.0;
  return d;
}

// Estimates in the same kPolishSpan cell share one start, a cell early, so small differences
// between them do not move the polished root.
double SnappedBracketStart(double jd) {
  return std::floor(jd / kPolishSpan) * kPolishSpan - kPolishSpan;
}

// Unless an end is itself a root, f must differ in sign at a and b, else the result is NaN. In the
// loop b is the best estimate and a the one before it.
double FindRoot(const std::function<double(double)> &f, double a, double b, double tol) {
  double fa = f(a), fb = f(b);
  if (fa == 0.0) return a;
  if (fb == 0.0) return b;
  if (std::isnan(fa) || std::isnan(fb) || (fa > 0.0) == (fb > 0.0))
    return std::numeric_limits<double>::quiet_NaN();
  double c = a, fc = fa, d = b - a, e = d;
  for (int iter = 0; iter < 100; ++iter) {
    // The root must stay between b and c; once they share a sign, a takes c's place.
    if ((fb > 0.0) == (fc > 0.0)) c = a, fc = fa, d = e = b - a;
    if (std::fabs(fc) < std::fabs(fb)) {
      a = b, b = c, c = a;
      fa = fb, fb = fc, fc = fa;
    }
    const double tol1 = 2.0 * std::numeric_limits<double>::epsilon() * std::fabs(b) + 0.5 * tol;
    const double xm = 0.5 * (c - b);
    if (std::fabs(xm) <= tol1 || fb == 0.0) return b;
    if (std::fabs(e) >= tol1 && std::fabs(fa) > std::fabs(fb)) {
      // Inverse quadratic interpolation, or the secant when only two points differ.
      double p, q, r;
      const double s = fb / fa;
      if (a == c) {
        p = 2.0 * xm * s;
        q = 1.0 - s;
      } else {
        q = fa / fc;
        r = fb / fc;
        p = s * (2.0 * xm * q * (q - r) - (b - a) * (r - 1.0));
        q = (q - 1.0) * (r - 1.0) * (s - 1.0);
      }
      if (p > 0.0) q = -q;
      p = std::fabs(p);
      // Interpolation is accepted only within three quarters of the way to c and under half the
      // step before last; otherwise the interval is bisected.
      if (2.0 * p < std::fmin(3.0 * xm * q - std::fabs(tol1 * q), std::fabs(e * q))) {
        e = d;
        d = p / q;
      } else {
        d = xm, e = d;
      }
    } else {
      d = xm, e = d;
    }
    a = b, fa = fb;
    // Moving at least tol1 keeps b from stalling beside the root.
    b += std::fabs(d) > tol1 ? d : (xm > 0.0 ? tol1 : -tol1);
    fb = f(b);
    if (std::isnan(fb)) return std::numeric_limits<double>::quiet_NaN();
  }
  return b;
}
