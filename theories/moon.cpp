// The Moon's geocentric longitude, referred to the mean equinox of date, from
// six mean arguments and a 50-term sine series (all in degrees).
// Source: Meeus, Astronomical Formulae for Calculators, the lunar theory.
#include <iterator>

#include "terr.h"
#include "theories.h"

namespace {

// One longitude term: the multipliers of D, M, M' and F in the argument, the
// coefficient c (degrees), and the power of the eccentricity factor E that
// the term carries (0, 1 or 2: it holds M that many times). Summed in this
// order.
struct MoonTerm {
  int d, m, mp, f;
  double c;
  int e_power;
};

constexpr MoonTerm kMoonTerms[] = {
    {2, 0, -1, 0, 1.274018, 0},
    {0, 0, 1, 0, 6.28875, 0},
    {2, 0, 0, 0, 0.658309, 0},
    {0, 0, 2, 0, 0.213616, 0},
    {0, 0, 0, 2, -0.114336, 0},
    {2, 0, -2, 0, 0.058793, 0},
    {2, 0, 1, 0, 0.05332, 0},
    {1, 0, 0, 0, -0.034718, 0},
    {2, 0, 0, -2, 0.015326, 0},
    {0, 0, 1, 2, -0.012528, 0},
    {0, 0, -1, 2, -0.01098, 0},
    {4, 0, -1, 0, 0.010674, 0},
    {0, 0, 3, 0, 0.010034, 0},
    {4, 0, -2, 0, 0.008548, 0},
    {-1, 0, 1, 0, 0.005162, 0},
    {2, 0, 2, 0, 0.003996, 0},
    {4, 0, 0, 0, 0.003862, 0},
    {2, 0, -3, 0, 0.003665, 0},
    {-2, 0, 1, -2, 0.002602, 0},
    {1, 0, 1, 0, -0.002349, 0},
    {2, 0, 1, -2, -0.001773, 0},
    {2, 0, 0, 2, -0.001595, 0},
    {0, 0, 2, 2, -0.00111, 0},
    {-3, 0, 1, 0, 0.000892, 0},
    {4, 0, 1, 0, 0.00055, 0},
    {0, 0, 4, 0, 0.000538, 0},
    {-1, 0, 2, 0, 0.000486, 0},
    {2, -1, -1, 0, 0.057212, 1},
    {0, 1, 0, 0, -0.185596, 1},
    {2, -1, 0, 0, 0.045874, 1},
    {0, -1, 1, 0, 0.041024, 1},
    {0, 1, 1, 0, -0.030465, 1},
    {2, 1, -1, 0, -0.00791, 1},
    {2, 1, 0, 0, -0.006783, 1},
    {1, 1, 0, 0, 0.005, 1},
    {2, -1, 1, 0, 0.004049, 1},
    {0, -1, 2, 0, 0.002695, 1},
    {2, -1, -2, 0, 0.002396, 1},
    {0, 1, 2, 0, -0.002125, 1},
    {4, -1, -1, 0, 0.00122, 1},
    {2, 1, 1, 0, -0.000811, 1},
    {4, -1, -2, 0, 0.000761, 1},
    {2, 1, -2, 0, 0.000693, 1},
    {2, -1, 0, -2, 0.000598, 1},
    {4, -1, 0, 0, 0.000521, 1},
    {2, -2, 0, 0, 0.002249, 2},
    {0, 2, 0, 0, -0.002079, 2},
    {2, -2, -1, 0, 0.002059, 2},
    {0, -2, 1, 0, 0.000717, 2},
    {-2, -2, 1, 0, 0.000704, 2},
};
static_assert(std::size(kMoonTerms) == 50);

} // namespace

void MoonPos(double T, BodyRecord *rec) {
  const double T2 = T * T;
  const double T3 = T2 * T;
  // Mean arguments (degrees).
  double Lp = 270.434164 + 481267.8831 * T - 0.001133 * T2 + 0.0000019 * T3;
  double M = 358.475833 + 35999.0498 * T - 0.00015 * T2 - 0.0000033 * T3;
  double Mp = 296.104608 + 477198.8491 * T + 0.009192 * T2 + 0.0000144 * T3;
  double D = 350.737486 + 445267.1142 * T - 0.001436 * T2 + 0.0000019 * T3;
  double F = 11.250889 + 483202.0251 * T - 0.003211 * T2 - 0.0000003 * T3;
  double Om = 259.183275 - 1934.142 * T + 0.002078 * T2 + 0.0000022 * T3;
  Lp = DCircMod(Lp);
  M = DCircMod(M);
  Mp = DCircMod(Mp);
  D = DCircMod(D);
  F = DCircMod(F);
  Om = DCircMod(Om);
  if (Om < 0.0) Om = Om + 360.0;

  // Additive periodic corrections to the mean arguments.
  const double s1 = dsin(51.2 + 20.2 * T);
  Lp += 0.000233 * s1;
  M += -0.001778 * s1;
  Mp += 0.000817 * s1;
  D += 0.002011 * s1;
  const double s2 = 0.003964 * dsin(346.56 + 132.87 * T - 0.0091731 * T2);
  Lp += s2;
  Mp += s2;
  D += s2;
  F += s2;
  const double s3 = dsin(Om);
  Lp += 0.001964 * s3;
  Mp += 0.002541 * s3;
  D += 0.001964 * s3;
  F += -0.024691 * s3;
  F += -0.004328 * dsin(Om + 275.05 - 2.3 * T);

  const double E = 1.0 - 0.002495 * T - 0.00000752 * T2;

  double S[3] = {0.0, 0.0, 0.0}; // sums of the terms carrying E^0, E^1, E^2
  for (const MoonTerm &t : kMoonTerms)
    S[t.e_power] += t.c * dsin(t.d * D + t.m * M + t.mp * Mp + t.f * F);

  const double lambda = Lp + S[0] + E * S[1] + E * E * S[2];
  rec->GeoLong = CircAdd(lambda) / kDegPerRad;
}
