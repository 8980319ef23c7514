// Jupiter, Saturn, Uranus and Neptune from the polynomials of TABLE.LBR,
// reduced to the Earth, with an aberration series and the nutation.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>

#include <sys/stat.h>

#include "terr.h"
#include "theories.h"

BodyRecord JupiterRecord = {};
BodyRecord SaturnRecord = {};
BodyRecord UranusRecord = {};
BodyRecord NeptuneRecord = {};

namespace {

// Layout of TABLE.LBR: one block of 12 rows of 7 little-endian int32 per five
// years from 1 January 1600, no header; each integer counts 1e-6 radian or
// 1e-6 AU.
constexpr int kFirstYear = 1600;         // first year of block 0
constexpr int kYearsPerBlock = 5;
constexpr int kValuesPerBlock = 12 * 7;  // rows x columns
constexpr long kBlockBytes = 4 * kValuesPerBlock; // 336
static_assert(kBlockBytes == 336);
constexpr double kTableScale = 1e-06;    // per count
// Most blocks whose years an int can hold.
constexpr long kMaxBlocks = (std::numeric_limits<int>::max() - kFirstYear) / kYearsPerBlock;

// The working table of the current epoch, row-major.
double OuterTable[kValuesPerBlock];

// One term of an outer planet's aberration series, a cos(nu U + phi):
// a in 1e-7 radian, nu in radians per ten thousand Julian years, phi in
// radians. Column order as the series is written: a, nu, phi.
struct AberrTerm {
  double a, nu, phi;
};

constexpr double kJupiterC0 = -527.0; // 1e-7 radian
constexpr AberrTerm kJupiterAberr[] = {
    {978.0, 57533.849, 1.154},
    {89.0, 115067.7, 2.3},
    {46.0, 62830.76, 4.64},
    {45.0, 52236.94, 0.76},
};
static_assert(std::size(kJupiterAberr) == 4);

constexpr double kSaturnC0 = -373.0;
constexpr AberrTerm kSaturnAberr[] = {
    {986.0, 60697.768, 0.88},
    {54.0, 62830.76, 3.31},
    {52.0, 58564.78, 1.59},
    {51.0, 121395.54, 1.76},
};
static_assert(std::size(kSaturnAberr) == 4);

constexpr double kUranusC0 = -252.0;
constexpr AberrTerm kUranusAberr[] = {
    {990.0, 62082.943, 2.555},
    {46.0, 62830.76, 1.88},
    {45.0, 61335.13, 0.11},
};
static_assert(std::size(kUranusAberr) == 3);

constexpr double kNeptuneC0 = -198.0;
constexpr AberrTerm kNeptuneAberr[] = {
    {993.0, 62449.428, 2.725},
};
static_assert(std::size(kNeptuneAberr) == 1);

template <std::size_t N>
void Correct(BodyRecord *rec, double c0, const AberrTerm (&terms)[N], double U) {
  double s = c0;
  for (const AberrTerm &t : terms) s = s + t.a * std::cos(RCircMod(t.nu * U) + t.phi);
  rec->GeoLong = rec->GeoLong + 1e-7 * s;
  rec->GeoLong = RCircAdd(RCircMod(rec->GeoLong + NutLong));
}

// Little-endian signed 32-bit integer at p.
std::int32_t Int32LE(const unsigned char *p) {
  const std::uint32_t u = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                          std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
  return static_cast<std::int32_t>(u);
}

} // namespace

int LoadOuterBlock(const char *path, int year, double *table, int *last_year) {
  std::FILE *fp = std::fopen(path, "rb");
  if (fp == nullptr) return kTableMissing;
  // A directory opens for reading too, but is no table file.
  struct stat st;
  if (fstat(fileno(fp), &st) != 0 || !S_ISREG(st.st_mode)) {
    std::fclose(fp);
    return kTableMissing;
  }
  // Blocks beyond the last year an int can name are never asked for; the
  // bound keeps *last_year defined for a file of any size.
  const long blocks = std::min(static_cast<long>(st.st_size / kBlockBytes), kMaxBlocks);
  *last_year = kFirstYear + kYearsPerBlock * static_cast<int>(blocks) - 1;

  unsigned char buf[kBlockBytes];
  bool ok = year >= kFirstYear;
  if (ok) {
    const long k = (static_cast<long>(year) - kFirstYear) / kYearsPerBlock;
    ok = k < blocks && std::fseek(fp, k * kBlockBytes, SEEK_SET) == 0 &&
         std::fread(buf, 1, sizeof buf, fp) == sizeof buf;
  }
  std::fclose(fp);
  if (!ok) return kTableNoBlock;
  for (int i = 0; i < kValuesPerBlock; i++)
    table[i] = Int32LE(buf + 4 * i) * kTableScale;
  return kTableRead;
}

void PrintOuterTableFailure(int status, int year, int last_year) {
  if (status == kTableMissing) {
    std::printf("** FATAL ERROR  Table File Not Found **\n");
  } else if (last_year < kFirstYear) {
    std::printf("** FATAL ERROR  TABLE.LBR holds no complete block, "
                "so no positions for %d to %ld **\n",
                year, year + kYearsPerBlock - 1L);
  } else {
    std::printf("** FATAL ERROR  TABLE.LBR has no block for %d to %ld; "
                "it covers %d to %d **\n",
                year, year + kYearsPerBlock - 1L, kFirstYear, last_year);
  }
}

void ReadOuterTable(int year, double *table) {
  int last_year = 0;
  const int status = LoadOuterBlock(FindOuterTable(), year, table, &last_year);
  if (status == kTableRead) return;
  PrintOuterTableFailure(status, year, last_year);
  std::exit(2);
}

void OuterPlanetPos(const double *rows, BodyRecord *rec, const double *powers) {
  const double *l = rows;      // longitude (radians)
  const double *b = rows + 7;  // latitude (radians)
  const double *r = rows + 14; // distance (AU)
  double L = l[0];
  double B = b[0];
  double R = r[0];
  for (int c = 1; c <= 6; c++) {
    const double p = powers[c - 1];
    L = RCircAdd(RCircMod(l[c] * p + L));
    B = RCircMod(b[c] * p + B);
    R = r[c] * p + R;
  }
  rec->HelioLong = L;
  rec->HelioLat = B;
  rec->Radius = R;
  HelioToGeo(rec);
}

void OuterCorrect(double T) {
  const double U = TimeU(T);
  Correct(&JupiterRecord, kJupiterC0, kJupiterAberr, U);
  Correct(&SaturnRecord, kSaturnC0, kSaturnAberr, U);
  Correct(&UranusRecord, kUranusC0, kUranusAberr, U);
  Correct(&NeptuneRecord, kNeptuneC0, kNeptuneAberr, U);
}

int TryOuterPos(double T, int *year, int *last_year) {
  double f = 0.0;
  TableTime(T, &f, year);
  double P[6];
  P[0] = f;
  for (int k = 1; k < 6; k++) P[k] = P[k - 1] * f;
  const int status = LoadOuterBlock(FindOuterTable(), *year, OuterTable, last_year);
  if (status != kTableRead) return status;
  OuterPlanetPos(OuterTable + 0, &JupiterRecord, P);
  OuterPlanetPos(OuterTable + 21, &SaturnRecord, P);
  OuterPlanetPos(OuterTable + 42, &UranusRecord, P);
  OuterPlanetPos(OuterTable + 63, &NeptuneRecord, P);
  OuterCorrect(T);
  return kTableRead;
}

void OuterPos(double T) {
  int year = 0, last_year = 0;
  const int status = TryOuterPos(T, &year, &last_year);
  if (status == kTableRead) return;
  PrintOuterTableFailure(status, year, last_year);
  std::exit(2);
}
