// Aspects from longitudes and speeds: which kind, the orb, applying or
// separating, the orbs' limits and the order of the list.
#include <cmath>

#include <gtest/gtest.h>

#include "aspects.h"

namespace {

// One row: two points and what FindAspects should report for them. When found is false, the kind,
// orb and applying values only fill the row and are not compared.
struct PairCase {
  const char *what;
  ChartPoint a, b;
  bool found;
  AspectType kind;
  double orb;    // degrees
  // Not compared when orb is 0, since an exact aspect has no side to approach from.
  bool applying;
};

// Two points at a time with the default orbs; each row worked by hand.
const PairCase kPairs[] = {
    {"faster body behind closes in", {10, 1, false}, {3, 13, false}, true, kConjunction, 7, true},
    {"faster body ahead draws away", {10, 1, false}, {17, 13, false}, true, kConjunction, 7, false},
    {"conjunction across 0 Aries", {358, 0.5, false}, {4, 0.1, false}, true, kConjunction, 6, true},
    {"too wide across 0 Aries", {350, 0.5, false}, {5, 0.1, false}, false, kConjunction, 0, false},
    {"opposition widening to 180", {0, 1, false}, {185, 0, false}, true, kOpposition, 5, true},
    {"opposition narrowing away from 180", {0, 0, false}, {176, -0.5, false}, true, kOpposition, 4, false},
    {"square at its limit", {100, 1, false}, {197, 0.5, false}, true, kSquare, 7, true},
    {"square just beyond", {100, 1, false}, {197.01, 0.5, false}, false, kSquare, 0, false},
    {"sextile within 6", {20, 1, false}, {85.5, 1.2, false}, true, kSextile, 5.5, false},
    {"sextile beyond 6", {20, 1, false}, {86.5, 1.2, false}, false, kSextile, 0, false},
    {"exact trine", {200, -0.3, false}, {80, 0.05, false}, true, kTrine, 0, false},
    {"retrograde body backs into a trine", {200, -0.3, false}, {72, 0.05, false}, true, kTrine, 8, true},
    {"trine to the MC within 5", {10, 1, false}, {134, 361, true}, true, kTrine, 4, false},
    {"trine to the MC beyond 5", {10, 1, false}, {136, 361, true}, false, kTrine, 0, false},
    {"MC and Ascendant never", {10, 361, true}, {100, 300, true}, false, kSquare, 0, false},
};

// Each row is a list of two points, so a single pair and room for one result are enough. In the
// first row the points stand 7 degrees apart and the one behind gains 12 degrees a day, so the
// conjunction applies with an orb of 7.
TEST(Aspects, PairsByKindOrbAndMotion) {
  for (const PairCase &c : kPairs) {
    const ChartPoint points[2] = {c.a, c.b};
    Aspect out[1];
    const int n = FindAspects(points, 2, AspectOrbs{}, out, 1);
    // Fatal on a mismatch, because out[0] is read below and holds a result only when one was
    // reported.
    ASSERT_EQ(n, c.found ? 1 : 0) << c.what;
    if (!c.found) continue;
    EXPECT_EQ(out[0].kind, c.kind) << c.what;
    EXPECT_NEAR(out[0].orb, c.orb, 1e-9) << c.what;
    if (c.orb > 0) {
      EXPECT_EQ(out[0].applying, c.applying) << c.what;
    }
  }
}

// The points are 80 degrees apart: 20 from a sextile and 10 from a square. With both orbs at 25
// either kind would fit, and the smaller orb decides.
TEST(Aspects, OrbsFromSettingsAndTheClosestKindWins) {
  AspectOrbs wide;
  wide.orb[kSextile] = 25.0;
  wide.orb[kSquare] = 25.0;
  const ChartPoint points[2] = {{0, 1, false}, {80, 1, false}};
  Aspect out[1];
  ASSERT_EQ(FindAspects(points, 2, wide, out, 1), 1);
  EXPECT_EQ(out[0].kind, kSquare);
  EXPECT_NEAR(out[0].orb, 10.0, 1e-9);

  // With every orb at zero only an exact aspect could count, and 80 degrees is 10 away from the
  // nearest.
  AspectOrbs none;
  for (double &o : none.orb) o = 0.0;
  EXPECT_EQ(FindAspects(points, 2, none, out, 1), 0);
}

TEST(Aspects, ApplyingFirstThenByOrbAndNeverPastTheRoom) {
  // Only 0-2 (square, 1 degree) applies; the rest separate or stand.
  const ChartPoint points[4] = {
      {0, 1, false}, {3, 2, false}, {89, 1.5, false}, {180.5, 2, false}};
  Aspect out[6];
  const int n = FindAspects(points, 4, AspectOrbs{}, out, 6);
  ASSERT_GE(n, 4);
  for (int i = 1; i < n; ++i) {
    // Compares the flags as 1 and 0: an applying aspect may not follow one that isn't.
    EXPECT_TRUE(out[i - 1].applying >= out[i].applying) << i;
    if (out[i - 1].applying == out[i].applying) {
      EXPECT_LE(out[i - 1].orb, out[i].orb) << i;
    }
  }
  EXPECT_TRUE(out[0].applying);
  EXPECT_EQ(out[0].a, 0);
  EXPECT_EQ(out[0].b, 2);
  // With more aspects than room, the return value is the number stored, not the number found.
  Aspect two[2];
  EXPECT_EQ(FindAspects(points, 4, AspectOrbs{}, two, 2), 2);
}

TEST(Aspects, NamesRoundTrip) {
  for (int k = 0; k < kAspectKinds; ++k) {
    AspectType back;
    ASSERT_TRUE(AspectByName(AspectName(static_cast<AspectType>(k)), &back));
    EXPECT_EQ(back, k);
  }
  AspectType unused;
  EXPECT_FALSE(AspectByName("quincunx", &unused));
  EXPECT_DOUBLE_EQ(AspectAngle(kTrine), 120.0);
}

} // namespace
