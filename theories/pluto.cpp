// Pluto: a trigonometric series in three mean angles for the heliocentric
// position (valid 1885 to 2099), carried to the equinox of date, reduced to
// the Earth, with the nutation (no aberration).
// Source: Meeus, Astronomical Algorithms (1991), chapter 37, with T from 1900.
#include <cmath>
#include <iterator>

#include "terr.h"
#include "theories.h"

namespace {

// One term: the argument j J + s S + p P, and the sine and cosine amplitudes
// of longitude and latitude (1e-6 degree) and distance (1e-6 AU). Summed in
// this order; a zero pair leaves its quantity alone.
struct PlutoTerm {
  int j, s, p;
  double ls, lc, bs, bc, rs, rc;
};

constexpr PlutoTerm kPlutoTerms[] = {
    {0, 0, 1, -19977972, 19667536, -5323113, -15024245, 6623876, 6955990},
    {0, 0, 2, 987114, -4939350, 3497557, 1735457, -1181808, -54836},
    {0, 0, 3, 577978, 1226898, -1059559, 299464, 163227, -139603},
    {0, 0, 4, -334695, -201966, 189102, -285383, -3644, 48144},
    {0, 0, 5, 130519, -29025, 14231, 101218, -6268, -8851},
    {0, 0, 6, -39851, 28968, -29164, -27461, 3111, -408},
    {0, 1, -1, 20387, -9832, 4935, 11282, -621, 2223},
    {0, 1, 0, -3986, -4954, 312, -128, 438, 450},
    {0, 1, 1, -5817, -3365, 2057, -904, -153, 61},
    {0, 1, 2, -3903, 2895, 19, -674, -3, 79},
    {0, 1, 3, -738, 3443, -307, -576, 50, 54},
    {0, 2, -2, 1234, 472, -65, 39, -1, -22},
    {0, 2, -1, 1101, -894, -97, 208, 84, -48},
    {0, 2, 0, 625, -1214, 0, -160, -30, 61},
    {1, -1, 0, 2485, -486, -177, 259, 26, -39},
    {1, -1, 1, 852, -1407, 15, 235, -19, -40},
    {1, 0, -3, -948, 1073, 578, -293, -321, 42},
    {1, 0, -2, -2309, -1024, -294, 694, 797, -792},
    {1, 0, -1, 7047, 770, 156, 201, -4, 4564},
    {1, 0, 0, 1184, -344, 294, 829, 852, 855},
    {1, 0, 1, 394, -55, -123, -31, -88, -82},
    {1, 0, 2, 119, -264, 0, 0, 21, -12},
    {1, 0, 3, -46, -156, 0, 0, -14, 6},
    {1, 0, 4, -77, -33, 0, 0, 0, 0},
    {1, 1, -3, -34, -26, 0, 0, 0, 0},
    {1, 1, -2, -43, 0, 0, 0, 0, 0},
    {1, 1, -1, -15, 21, 0, 0, 0, 0},
    {2, 0, -3, 10, 22, 0, 0, -6, 1},
    {2, 0, -2, -57, -32, 0, 0, 13, -23},
    {2, 0, -1, 158, -43, 0, 0, 25, 107},
};
static_assert(std::size(kPlutoTerms) == 30);

// Precession in longitude from the series' own equinox to that of J2000.0
// (radians).
constexpr double kEquinoxOffset = 0.0121895264836075;

} // namespace

void PlutoPos(double T, BodyRecord *rec) {
  const double pre = GenPrecession(T) + kEquinoxOffset;
  // Mean angles of Jupiter, Saturn and Pluto (radians), reduced in degrees
  // with their sign kept.
  const double J = DCircMod(3034.9057 * T + 238.74) * kRadPerDeg;
  const double S = DCircMod(1222.1138 * T + 267.26) * kRadPerDeg;
  const double P = DCircMod(144.96 * T + 93.48) * kRadPerDeg;
  rec->HelioLong = DCircMod(144.96 * T + 93.297471) * kRadPerDeg;
  rec->HelioLat = -3.909434 * kRadPerDeg;
  rec->Radius = 40.724725;
  for (const PlutoTerm &t : kPlutoTerms) {
    const double a = t.j * J + t.s * S + t.p * P;
    const double s = std::sin(a);
    const double c = std::cos(a);
    if (t.ls != 0.0 || t.lc != 0.0)
      rec->HelioLong += (t.ls * s + t.lc * c) * 1e-06 * kRadPerDeg;
    if (t.bs != 0.0 || t.bc != 0.0)
      rec->HelioLat += (t.bs * s + t.bc * c) * 1e-06 * kRadPerDeg;
    if (t.rs != 0.0 || t.rc != 0.0)
      rec->Radius += (t.rs * s + t.rc * c) * 1e-06;
  }
  rec->HelioLong = RCircAdd(RCircMod(rec->HelioLong + pre));
  HelioToGeo(rec);
  AddAberrationAndNutation(rec, 0.0, nullptr, 0, 0.0); // no aberration series of its own
}
