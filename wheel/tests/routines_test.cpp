// The wheel's integer routines: the sine table, rounding, millimetre to pel
// conversion, arcs, the rotation and the spreading of body symbols. Expected
// values are the figures the wheel is defined by, worked by hand, or the
// C library's double-precision sine.
#include <cmath>

#include <gtest/gtest.h>

#include "wheel_routines.h"

using namespace rotula;

namespace {

constexpr double kPiLd = 3.141592653589793238462643383279502884;

constexpr LONG Arcsec(LONG deg, LONG min = 0, LONG sec = 0) {
  return deg * 3600 + min * 60 + sec;
}

TEST(SineTable, IsTheTruncatedSineWithThirtyDegreesExactlyAHalf) {
  for (int k = 0; k <= 90; ++k) {
    // In doubles 10000 sin 30 comes out a hair below 5000; the table takes
    // the exact half.
    const long wanted = k == 30 ? 5000 : static_cast<long>(10000.0L * std::sin(k * kPiLd / 180.0L));
    EXPECT_EQ(SineTable[k], wanted) << "entry " << k << ": wanted " << wanted
                                    << ", got " << SineTable[k]
                                    << ", difference " << SineTable[k] - wanted;
  }
}

TEST(SineTable, StatedEntries) {
  const struct { int k; SHORT value; } rows[] = {
      {0, 0}, {1, 174}, {2, 348}, {3, 523}, {4, 697}, {5, 871},
      {30, 5000}, {45, 7071}, {60, 8660}, {89, 9998}, {90, 10000},
  };
  for (const auto &row : rows) EXPECT_EQ(SineTable[row.k], row.value) << "entry " << row.k;
}

TEST(ISin, EdgeCases) {
  const struct { SHORT a; LONG wanted; } rows[] = {
      {0, 0},       {30, 5000},    {90, 10000}, {180, 0},    {270, -10000},
      {-90, -10000}, {450, 10000}, {1, 174},    {91, 9998},
      // one degree into each quadrant, and whole turns either way
      {181, -174},  {271, -9998},  {-1, -174},  {359, -174}, {360, 0},
      {-360, 0},    {-450, -10000}, {-32768, -1391}, // -32768 + 92 turns = 352
  };
  for (const auto &row : rows)
    EXPECT_EQ(ISin(row.a), row.wanted) << "ISin(" << row.a << ")";
}

TEST(ISinRICosR, EdgeCasesRoundHalfAwayFromZero) {
  const struct { SHORT a; LONG r; LONG sinWanted; LONG cosWanted; } rows[] = {
      {30, 3, 2, 3},     // 15000 + 5000 over 10000: 2; cos 30 3 = 2.598
      {210, 3, -2, -3},  // (-15000 - 5000) / 10000 = -2
      {60, 3, 3, 2},     // cos 60 3 = 1.5 rounds away from zero
      {240, 3, -3, -2},
      {-60, 3, -3, 2},   // (90 + 60) mod 360 = 150
      {0, 56, 0, 56},
      {270, 63, -63, 0},
      {335, 56, -24, 51}, // -23.67 and 50.75
      {-89, 1000, -1000, 17}, // -999.85; 17.45 on a table of 174
  };
  for (const auto &row : rows) {
    EXPECT_EQ(ISinR(row.a, row.r), row.sinWanted) << "ISinR(" << row.a << ", " << row.r << ")";
    EXPECT_EQ(ICosR(row.a, row.r), row.cosWanted) << "ICosR(" << row.a << ", " << row.r << ")";
  }
}

TEST(ISinRICosR, WithinHalfAUnitPlusTableTruncationOfTheTrueValue) {
  // The table loses less than 1/10000 of r; rounding adds half a unit.
  for (LONG r : {1, 7, 49, 63, 265, 1000}) {
    const double allowed = 0.5 + r / 10000.0 + 1e-9;
    for (int a = -360; a <= 720; ++a) {
      const double rad = a * kPiLd / 180.0;
      const double s = r * std::sin(rad), c = r * std::cos(rad);
      const LONG gotS = ISinR(static_cast<SHORT>(a), r), gotC = ICosR(static_cast<SHORT>(a), r);
      ASSERT_LE(std::fabs(gotS - s), allowed) << "ISinR(" << a << ", " << r << "): wanted "
                                              << s << ", got " << gotS;
      ASSERT_LE(std::fabs(gotC - c), allowed) << "ICosR(" << a << ", " << r << "): wanted "
                                              << c << ", got " << gotC;
    }
  }
}

TEST(MmToPel, RoundsHalfAwayFromZeroWithEachAxisResolution) {
  const LONG res96[2] = {3780, 3780};
  const LONG resMixed[2] = {2500, 5000};
  const struct { LONG v; const LONG *res; LONG x, y; } rows[] = {
      {10, res96, 38, 38},   // 37.8 pels
      {-10, res96, -38, -38},
      {1, res96, 4, 4},      // 3.78
      {0, res96, 0, 0},
      {56, res96, 212, 212}, // 211.68
      {1, resMixed, 3, 5},   // 2.5 rounds away from zero
      {-1, resMixed, -3, -5},
      {3, resMixed, 8, 15},  // 7.5
  };
  for (const auto &row : rows) {
    EXPECT_EQ(MmToPelX(row.v, row.res), row.x) << row.v << " mm at " << row.res[0] << " pels/m";
    EXPECT_EQ(MmToPelY(row.v, row.res), row.y) << row.v << " mm at " << row.res[1] << " pels/m";
  }
}

TEST(PolarPoint, SignMinusOnePutsZeroLeftAndTwoSeventyUp) {
  const LONG res[2] = {3780, 3780};
  const POINTL o{400, 300};
  const struct { SHORT a; LONG r; LONG s; POINTL wanted; } rows[] = {
      {0, 49, -1, {400 - 185, 300}},   // 49 mm = 185.22 pels
      {90, 49, -1, {400, 300 - 185}},
      {180, 49, -1, {400 + 185, 300}},
      {270, 49, -1, {400, 300 + 185}},
      {270, 49, +1, {400, 300 - 185}},
      {335, 56, +1, {400 + 193, 300 - 91}}, // 51 mm and -24 mm
  };
  for (const auto &row : rows) {
    const POINTL p = PolarPoint(res, &o, row.a, row.r, row.s);
    EXPECT_EQ(p.x, row.wanted.x) << "a " << row.a << " s " << row.s;
    EXPECT_EQ(p.y, row.wanted.y) << "a " << row.a << " s " << row.s;
  }
}

TEST(ArcSecSep, IsTheShorterWayRound) {
  const struct { LONG a, b, wanted; } rows[] = {
      {1000, kArcSecCircle - 1000, 2000}, // across 0 degrees
      {kArcSecCircle - 1000, 1000, 2000},
      {0, 648000, 648000},
      {0, 648001, 647999},
      {Arcsec(123, 4, 5), Arcsec(123, 4, 5), 0},
      {Arcsec(10), Arcsec(40), Arcsec(30)},
  };
  for (const auto &row : rows)
    EXPECT_EQ(ArcSecSep(row.a, row.b), row.wanted) << row.a << " and " << row.b;
}

TEST(ArcLenAt, CountsWholeDegreesOnly) {
  const struct { LONG a, b, r, wanted; } rows[] = {
      {Arcsec(100), Arcsec(101, 59), 60, 1}, // 1 degree 59 minutes: 1 x 60 / 57
      {Arcsec(100), Arcsec(102), 57, 2},
      {Arcsec(0), Arcsec(180), 57, 180},
      {Arcsec(359, 30), Arcsec(0, 30), 49, 0}, // one degree across 0: 49 / 57
      {Arcsec(10), Arcsec(15), 49, 4},       // 245 / 57
  };
  for (const auto &row : rows)
    EXPECT_EQ(ArcLenAt(row.a, row.b, row.r), row.wanted)
        << row.a << " and " << row.b << " arc-seconds at " << row.r << " mm";
}

TEST(Rotation, MidheavenRoundedAndScreenAngles) {
  EXPECT_EQ(RotationRef(Arcsec(90, 30)), 91);
  EXPECT_EQ(RotationRef(Arcsec(90, 29, 59)), 90);
  EXPECT_EQ(RotationRef(Arcsec(359, 30)), 360);
  const struct { LONG x, m; SHORT wanted; } rows[] = {
      {Arcsec(90), 91, 269},  // one degree clockwise of straight up
      {Arcsec(90, 30), 91, 269},
      {Arcsec(91), 91, 270},
      {Arcsec(181), 91, 0},   // 90 degrees on: left
      {Arcsec(0), 360, -90},  // the remainder keeps the dividend's sign
      {Arcsec(359, 59, 59), 0, 269},
  };
  for (const auto &row : rows)
    EXPECT_EQ(ScreenAngle(row.x, row.m), row.wanted) << "x " << row.x << " m " << row.m;
}

TEST(SymbolRadii, SpreadsBodiesCloserThanOneSymbol) {
  constexpr LONG R = 70, g = 4; // g: 16 pels at 3780 pels per metre, in mm
  // Bodies not involved sit 30 degrees apart, far from the others.
  const struct {
    const char *name;
    LONG pos[10];
    LONG wanted[10];
  } rows[] = {
      {"all apart",
       {Arcsec(0), Arcsec(36), Arcsec(72), Arcsec(108), Arcsec(144), Arcsec(180),
        Arcsec(216), Arcsec(252), Arcsec(288), Arcsec(324)},
       {49, 49, 49, 49, 49, 49, 49, 49, 49, 49}},
      {"three in one degree step in by g",
       {Arcsec(90, 0), Arcsec(90, 20), Arcsec(90, 40), Arcsec(150), Arcsec(180),
        Arcsec(210), Arcsec(240), Arcsec(270), Arcsec(300), Arcsec(330)},
       {49, 45, 41, 49, 49, 49, 49, 49, 49, 49}},
      {"ten in one degree stop at 20",
       {Arcsec(90, 0), Arcsec(90, 5), Arcsec(90, 10), Arcsec(90, 15), Arcsec(90, 20),
        Arcsec(90, 25), Arcsec(90, 30), Arcsec(90, 35), Arcsec(90, 40), Arcsec(90, 45)},
       {49, 45, 41, 37, 33, 29, 25, 21, 20, 20}},
      // Body 3 is pushed in by bodies 0 and 1 to 41, then back out by body
      // 2 (4.5 degrees away: 4 x 41 / 57 = 2 mm, short of g) to 49 - 4.
      {"a later neighbour pushes back out",
       {Arcsec(100), Arcsec(100), Arcsec(105), Arcsec(100, 30), Arcsec(200),
        Arcsec(230), Arcsec(260), Arcsec(290), Arcsec(320), Arcsec(350)},
       {49, 45, 49, 45, 49, 49, 49, 49, 49, 49}},
      // Body 3 is pushed in to 45 by body 0; at 45 mm, 5 degrees are 3 mm,
      // short of g (at 49 mm they would be 4), so body 2 pushes it to 41.
      {"the arc is measured at the radius reached so far",
       {Arcsec(100), Arcsec(105), Arcsec(105), Arcsec(100), Arcsec(200),
        Arcsec(230), Arcsec(260), Arcsec(290), Arcsec(320), Arcsec(350)},
       {49, 49, 45, 41, 49, 49, 49, 49, 49, 49}},
      {"neighbours across 0 degrees",
       {Arcsec(359, 50), Arcsec(0, 10), Arcsec(60), Arcsec(90), Arcsec(120),
        Arcsec(150), Arcsec(180), Arcsec(210), Arcsec(240), Arcsec(270)},
       {49, 45, 49, 49, 49, 49, 49, 49, 49, 49}},
  };
  for (const auto &row : rows) {
    LONG rad[10];
    SymbolRadii(row.pos, R, g, rad);
    for (int i = 0; i < 10; ++i)
      EXPECT_EQ(rad[i], row.wanted[i]) << row.name << ": body " << i << " radius (mm), wanted "
                                       << row.wanted[i] << ", got " << rad[i];
  }
}

TEST(SymbolRadii, SmallWheelKeepsEveryBodyAtTwenty) {
  const LONG pos[10] = {0, 36000, 72000, 108000, 144000, 180000, 216000, 252000, 288000, 324000};
  LONG rad[10];
  SymbolRadii(pos, 40, 4, rad); // R - 21 = 19 mm
  for (int i = 0; i < 10; ++i) EXPECT_EQ(rad[i], 20) << "body " << i;
}

} // namespace
