// The theories' longitudes at chosen epochs, bit for bit, against the table
// committed in pinned_longitudes.txt (its provenance is at its top). The
// build's no-fused-multiply-add rule is what lets the bits agree across
// machines; any change to a series term, a constant or the order of the
// arithmetic shows here, however small, and the accuracy test tells
// whether a deliberate change is still right.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "pinned_bodies.h"
#include "swe_reference.h"
#include "theories.h"

namespace {

class Pinned : public WithEphemeris {};

TEST_F(Pinned, LongitudesAreTheCommittedOnesBitForBit) {
  std::vector<pinned::Row> rows;
  ASSERT_TRUE(pinned::ReadTable(VELORIN_PINNED_TABLE, &rows)) << VELORIN_PINNED_TABLE;
  ASSERT_EQ(rows.size(), std::size(pinned::kEpochs) * pinned::kBodies)
      << "every body at every epoch is pinned";
  double lon[pinned::kBodies];
  double at = -1;
  for (const pinned::Row &r : rows) {
    if (r.jd != at) {
      ASSERT_EQ(TheoryLongitudes(r.jd, lon), 0) << "JD " << r.jd;
      at = r.jd;
    }
    const double got = lon[r.body];
    const double diff = std::remainder(got - r.lon, 2 * M_PI) * 206264.80624709636;
    EXPECT_EQ(std::memcmp(&got, &r.lon, sizeof got), 0)
        << pinned::kBodyNames[r.body] << " at JD " << r.jd << ": wanted " << std::hexfloat
        << r.lon << ", got " << got << std::defaultfloat << " (" << diff << " arc-seconds)";
  }
}

} // namespace
