// The Sun (and so the Earth): geometric and apparent geocentric longitude
// and distance from a series in U.
// Source: Bretagnon and Simon, Planetary Programs and Tables from -4000 to +2800 (1986).
#include <cmath>
#include <iterator>

#include "terr.h"
#include "theories.h"

BodyRecord SunRecord = {};

namespace {

// One term of the Sun's series: l (longitude amplitude, 1e-7 radian),
// r (radius amplitude, 1e-7 AU), alpha (phase, radians), nu (frequency,
// radians per ten thousand Julian years). Summed in this order.
struct SunTerm {
  double l, r, alpha, nu;
};

constexpr SunTerm kSunTerms[] = {
    {403406.0, 0.0, 4.721964, 1.621043},
    {195207.0, -97597.0, 5.937458, 62830.348067},
    {119433.0, -59715.0, 1.115589, 62830.821524},
    {112392.0, -56188.0, 5.781616, 62829.634302},
    {3891.0, -1556.0, 5.5474, 125660.5691},
    {2819.0, -1126.0, 1.512, 125660.9845},
    {1721.0, -861.0, 4.1897, 62832.4766},
    {0.0, 941.0, 1.163, 0.813},
    {660.0, -264.0, 5.415, 125659.31},
    {350.0, -163.0, 4.315, 57533.85},
    {334.0, 0.0, 4.553, -33.931},
    {314.0, 309.0, 5.198, 777137.715},
    {268.0, -158.0, 5.989, 78604.191},
    {242.0, 0.0, 2.911, 5.412},
    {234.0, -54.0, 1.423, 39302.098},
    {158.0, 0.0, 0.061, -34.861},
    {132.0, -93.0, 2.317, 115067.698},
    {129.0, -20.0, 3.193, 15774.337},
    {114.0, 0.0, 2.828, 5296.67},
    {99.0, -47.0, 0.52, 58849.27},
    {93.0, 0.0, 4.65, 5296.11},
    {86.0, 0.0, 4.35, -3980.7},
    {78.0, -33.0, 2.75, 52237.69},
    {72.0, -32.0, 4.5, 55076.47},
    {68.0, 0.0, 3.23, 261.08},
    {64.0, -10.0, 1.22, 15773.85},
    {46.0, -16.0, 0.14, 188491.03},
    {38.0, 0.0, 3.44, -7756.55},
    {37.0, 0.0, 4.37, 264.89},
    {32.0, -24.0, 1.14, 117906.27},
    {29.0, -13.0, 2.84, 55075.75},
    {28.0, 0.0, 5.96, -7961.39},
    {27.0, -9.0, 5.09, 188489.81},
    {27.0, 0.0, 1.72, 2132.19},
    {25.0, -17.0, 2.56, 109771.03},
    {24.0, -11.0, 1.92, 54868.56},
    {21.0, 0.0, 0.09, 25443.93},
    {21.0, 31.0, 5.98, -55731.43},
    {20.0, -10.0, 4.03, 60697.74},
    {18.0, 0.0, 4.27, 2132.79},
    {17.0, -12.0, 0.79, 109771.63},
    {14.0, 0.0, 4.24, -7752.82},
    {13.0, -5.0, 2.01, 188491.91},
    {13.0, 0.0, 2.65, 207.81},
    {13.0, 0.0, 4.98, 29424.63},
    {12.0, 0.0, 0.93, -7.99},
    {10.0, 0.0, 2.21, 46941.14},
    {10.0, 0.0, 3.59, -68.29},
    {10.0, 0.0, 1.5, 21463.25},
    {10.0, -9.0, 2.55, 157208.4},
};
static_assert(std::size(kSunTerms) == 50);

} // namespace

void SunPos(double U, BodyRecord *rec) {
  // Mean longitude: the linear term is reduced before the constant is added.
  double L = RCircMod(62833.196168 * U) + 4.9353929;
  double R = 1.0001026;
  for (const SunTerm &t : kSunTerms) {
    const double a = RCircMod(t.alpha + t.nu * U);
    L = L + 1e-7 * t.l * std::sin(a);
    R = R + 1e-7 * t.r * std::cos(a);
  }
  rec->HelioLong = L;
  rec->HelioLat = 0.0;
  rec->Radius = R;
  rec->GeoX = R * std::cos(L);
  rec->GeoY = R * std::sin(L);
  rec->GeoZ = 0.0;
  // Annual aberration, then the nutation of the epoch. Unlike the planets'
  // series (AddAberrationAndNutation), the Sun's one term reduces its whole
  // argument, alpha included, as it was first evaluated.
  const double lambda =
      L + 1e-7 * (-993.0 + 17.0 * std::cos(RCircMod(3.1 + 62830.14 * U)));
  rec->GeoLong = RCircAdd(RCircMod(lambda + NutLong));
}
