// Fuzz target: the TABLE.LBR block reader and what the outer-planet theory
// computes from a block it read. The input's first two bytes choose the
// year (1500 to 2775, also before the table), the third the fraction of the
// block, the rest is the table file. Whatever the file holds: the status
// and the covered years follow its size, a block is used only when read
// whole and then holds the file's counts times 1e-6, and every position
// computed from it is finite, with the longitudes in [0, 2pi].
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

#include "fuzz_support.h"
#include "terr.h"
#include "theories.h"

namespace {

constexpr long kBlockBytes = 336;
constexpr double kTwoPiLiteral = 6.28318530717959;



bool Finite(const BodyRecord &r) {
  return std::isfinite(r.HelioLong) && std::isfinite(r.HelioLat) && std::isfinite(r.Radius) &&
         std::isfinite(r.GeoX) && std::isfinite(r.GeoY) && std::isfinite(r.GeoZ) &&
         std::isfinite(r.GeoLong);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 3) return 0;
  static MemoryFile file("TABLE.LBR");
  const int year = 1500 + 5 * ((data[0] | data[1] << 8) % 256);
  const double f = data[2] / 255.0 * 0.92; // a block spans f = 0 to 0.913
  const uint8_t *bytes = data + 3;
  const size_t bytes_size = size - 3;
  file.Set(bytes, bytes_size);

  double table[kTableValuesPerBlock];
  for (double &v : table) v = 99.0;
  int last_year = -7;
  const int status = LoadOuterBlock(file.path(), year, table, &last_year);
  const long blocks = static_cast<long>(bytes_size) / kBlockBytes;
  CHECK(last_year == 1600 + 5 * blocks - 1);
  const long k = (year - 1600) / 5;
  const bool held = year >= 1600 && k < blocks;
  CHECK(status == (held ? kTableRead : kTableNoBlock));
  if (!held) {
    for (double v : table) CHECK(v == 99.0);
    return 0;
  }
  for (int i = 0; i < 84; ++i) {
    const uint8_t *p = bytes + k * kBlockBytes + 4 * i;
    const int32_t count = static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 |
                                               static_cast<uint32_t>(p[3]) << 24);
    CHECK(table[i] == count * 1e-06);
  }

  // The four planets from this block, with a Sun and a nutation of the
  // block's years.
  const double T = (MeeusJD(year, 1, 1, 0.0) + 2000.0 * f - 2415020.0) / 36525.0;
  const double U = TimeU(T);
  Nutation(U);
  SunPos(U, &SunRecord);
  double P[6];
  P[0] = f;
  for (int i = 1; i < 6; i++) P[i] = P[i - 1] * f;
  BodyRecord *const planets[4] = {&JupiterRecord, &SaturnRecord, &UranusRecord, &NeptuneRecord};
  for (int p = 0; p < 4; ++p) OuterPlanetPos(table + 21 * p, planets[p], P);
  OuterCorrect(T);
  for (const BodyRecord *r : planets) {
    CHECK(Finite(*r));
    CHECK(r->HelioLong >= 0.0 && r->HelioLong <= kTwoPiLiteral);
    CHECK(r->GeoLong >= 0.0 && r->GeoLong <= kTwoPiLiteral);
  }
  return 0;
}
