// The house systems against the Swiss Ephemeris' swe_houses_armc, with
// the same sidereal time, latitude and obliquity.
#include <cmath>
#include <cstdio>

#include <gtest/gtest.h>
#include <swephexp.h>

#include "degrees.h"
#include "swe_house_cases.h"
#include "terr.h"

namespace {

using test_support::HouseRow;
using test_support::kHouseRows;
using test_support::kSweHouseSystems;
using test_support::RecordOf;
using test_support::SweHouseSystem;

// The semi-arc cusps converged (SemiArcCusp) agree to the arc-second.
TEST(HousesSwe, EachSystemAgreesWithSweHousesArmc) {
  for (const SweHouseSystem &s : kSweHouseSystems) {
    double worst = 0.0;
    for (const HouseRow &r : kHouseRows) {
      TerrData terr = RecordOf(r);
      double cusps[13], ascmc[10];
      ASSERT_EQ(swe_houses_armc(r.ramc, r.latitude, r.obliquity, s.letter, cusps, ascmc), OK);
      terr.Mc = ascmc[SE_MC] * kDeg;
      terr.Asc = ascmc[SE_ASC] * kDeg;
      for (short cusp : {short{11}, short{12}, short{2}, short{3}}) {
        const double got = Degrees(FindHouse(&terr, s.system, cusp));
        const double d = std::fabs(AngleDiffDeg(got, cusps[cusp])) * 3600.0;
        worst = std::fmax(worst, d);
        if (s.system == kSemiArc) {
          const double converged = Degrees(SemiArcCusp(cusp, &terr));
          EXPECT_LT(std::fabs(AngleDiffDeg(converged, cusps[cusp])) * 3600.0, 1.0)
              << "converged cusp " << cusp << " latitude " << r.latitude << " RAMC " << r.ramc;
        }
        EXPECT_LT(d, s.tolerance) << "system " << char(s.letter) << " cusp " << cusp << " latitude "
                          << r.latitude << " RAMC " << r.ramc << ": " << got << " against "
                          << cusps[cusp];
      }
    }
    std::printf("%c: largest difference %.4f\"\n", s.letter, worst);
  }
}

// Inside the polar circles, where the semi-arcs fail, the systems taken
// from the Ascendant and the topocentric poles still give the library's
// cusps, the Ascendant being the rising point in both. Where the library
// finds the Midheaven below the horizon's order it turns it and every
// quadrant cusp half a circle; the clock keeps the Midheaven, so its
// topocentric cusps are then the library's turned back.
TEST(HousesSwe, SystemsDefinedAtThePolesAgreeInsideThePolarCircles) {
  const HouseRow rows[] = {{69.65, 10.0, 23.44}, {78.22, 250.0, 23.44}, {-75.1, 140.0, 23.44},
                           {70.0, 89.9, 23.44},  {-68.0, 271.0, 23.44}};
  for (const SweHouseSystem &s : kSweHouseSystems) {
    if (s.system != kEqual && s.system != kWholeSign && s.system != kTopocentric) continue;
    for (const HouseRow &r : rows) {
      TerrData terr = RecordOf(r);
      terr.Mc = EcLong(terr.Ramc, &terr);
      FindAsc(&terr, s.system);
      double cusps[13], ascmc[10];
      swe_houses_armc(r.ramc, r.latitude, r.obliquity, s.letter, cusps, ascmc);
      const bool turned = std::fabs(AngleDiffDeg(ascmc[SE_MC], Degrees(terr.Mc))) > 90.0;
      EXPECT_TRUE(!turned || s.system == kTopocentric) << "Midheaven turned for " << char(s.letter);
      for (short cusp : {short{11}, short{12}, short{2}, short{3}}) {
        const double got = Degrees(FindHouse(&terr, s.system, cusp)) + (turned ? 180.0 : 0.0);
        EXPECT_LT(std::fabs(AngleDiffDeg(got, cusps[cusp])) * 3600.0, s.tolerance)
            << "system " << char(s.letter) << " cusp " << cusp << " latitude " << r.latitude
            << " RAMC " << r.ramc << ": " << got << " against " << cusps[cusp];
      }
    }
  }
}

} // namespace
