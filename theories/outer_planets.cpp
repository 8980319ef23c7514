// Jupiter, Saturn, Uranus and Neptune from the polynomials of TABLE.LBR,
// reduced to the Earth, with an aberration series and the nutation.
// Sources: the table is fitted to the Swiss Ephemeris (tools/tablegen); the
// aberration series are Bretagnon and Simon's, Planetary Programs and Tables (1986).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>

#include <sys/stat.h>

#include "input_file.h"
#include "standard_streams.h"
#include "table_lbr.h"
#include "terr.h"
#include "theories.h"

BodyRecord JupiterRecord = {};
BodyRecord SaturnRecord = {};
BodyRecord UranusRecord = {};
BodyRecord NeptuneRecord = {};

namespace {

// Layout of TABLE.LBR (table_lbr.h).
constexpr int kFirstYear = kTableFirstYear;
constexpr int kYearsPerBlock = kTableYearsPerBlock;
constexpr int kValuesPerBlock = kTableValuesPerBlock;
constexpr long kBlockBytes = kTableBlockBytes;
// Most blocks whose years an int can hold.
constexpr long kMaxBlocks = (std::numeric_limits<int>::max() - kFirstYear) / kYearsPerBlock;

// The working table of the current epoch, row-major.
double OuterTable[kValuesPerBlock];

// The outer planets' aberration series (AberrationTerm, theories.h).
constexpr double kJupiterC0 = -527.0; // 1e-7 radian
constexpr AberrationTerm kJupiterAberr[] = {
    {978.0, 57533.849, 1.154},
    {89.0, 115067.7, 2.3},
    {46.0, 62830.76, 4.64},
    {45.0, 52236.94, 0.76},
};
static_assert(std::size(kJupiterAberr) == 4);

constexpr double kSaturnC0 = -373.0;
constexpr AberrationTerm kSaturnAberr[] = {
    {986.0, 60697.768, 0.88},
    {54.0, 62830.76, 3.31},
    {52.0, 58564.78, 1.59},
    {51.0, 121395.54, 1.76},
};
static_assert(std::size(kSaturnAberr) == 4);

constexpr double kUranusC0 = -252.0;
constexpr AberrationTerm kUranusAberr[] = {
    {990.0, 62082.943, 2.555},
    {46.0, 62830.76, 1.88},
    {45.0, 61335.13, 0.11},
};
static_assert(std::size(kUranusAberr) == 3);

constexpr double kNeptuneC0 = -198.0;
constexpr AberrationTerm kNeptuneAberr[] = {
    {993.0, 62449.428, 2.725},
};
static_assert(std::size(kNeptuneAberr) == 1);

template <std::size_t N>
void Correct(BodyRecord *rec, double c0, const AberrationTerm (&terms)[N], double U) {
  AddAberrationAndNutation(rec, c0, terms, static_cast<int>(N), U);
}

// The range of each planet's distance from the Sun (AU), Jupiter to
// Neptune: the extremes of their orbits from 1600 to 2400 (4.94 to 5.46,
// 8.99 to 10.10, 18.26 to 20.12, 29.80 to 30.34) with some room on either
// side. A block whose distance polynomial leaves this range anywhere within
// its five years holds no planets' positions.
constexpr double kLeastDistance[4] = {4.8, 8.8, 18.0, 29.5};
constexpr double kGreatestDistance[4] = {5.6, 10.3, 20.4, 30.7};
constexpr const char *kOuterName[4] = {"Jupiter", "Saturn", "Uranus", "Neptune"};
// f at the end of the longest block (1827 days), and the points tried.
constexpr double kBlockEndF = 1827.0 / 2000.0;
constexpr int kDistanceSteps = 16;

// What the last failed read or check found, for PrintOuterTableFailure.
const char *TableReason = "";  // kTableUnreadable
int DamagedPlanet = 0;         // kTableDamaged: 0 Jupiter .. 3 Neptune
double DamagedDistance = 0.0;  //   and its distance (AU)

// Little-endian signed 32-bit integer at p.
std::int32_t Int32LE(const unsigned char *p) {
  const std::uint32_t u = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                          std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
  return static_cast<std::int32_t>(u);
}

} // namespace

int LoadOuterBlock(const char *path, int year, double *table, int *last_year,
                   const char **reason) {
  const InputFile in = OpenInputFile(path);
  if (in.state == InputFileState::kMissing) return kTableMissing;
  TableReason = in.reason;
  std::FILE *fp = in.file;
  struct stat st;
  if (fp != nullptr && fstat(fileno(fp), &st) != 0) {
    std::fclose(fp);
    fp = nullptr;
    TableReason = "its size cannot be read";
  }
  if (fp == nullptr) {
    if (reason != nullptr) *reason = TableReason;
    return kTableUnreadable;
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

int OuterBlockImplausible(const double *table, double *distance) {
  for (int p = 0; p < 4; ++p) {
    const double *r = table + 21 * p + 14;
    for (int i = 0; i <= kDistanceSteps; ++i) {
      const double f = kBlockEndF * i / kDistanceSteps;
      double R = r[6];
      for (int c = 5; c >= 0; --c) R = R * f + r[c];
      if (!(R >= kLeastDistance[p] && R <= kGreatestDistance[p])) {
        *distance = R;
        return p;
      }
    }
  }
  return -1;
}

namespace {

// The plausible blocks read while an OuterTableReuse lives (two: the
// epochs of one day lie in at most two blocks).
struct KeptBlock {
  int year = 0;
  int last_year = 0;
  double table[kValuesPerBlock];
};
int ReuseDepth = 0;
KeptBlock Kept[2];
int KeptCount = 0;

// LoadOuterBlock of the table file, then the check that the block can be
// the planets' (kTableDamaged when not); a block kept by OuterTableReuse
// without reading the file.
int LoadPlausibleBlock(int year, double *table, int *last_year) {
  for (int i = 0; i < KeptCount && ReuseDepth > 0; ++i) {
    if (Kept[i].year != year) continue;
    std::copy(std::begin(Kept[i].table), std::end(Kept[i].table), table);
    *last_year = Kept[i].last_year;
    return kTableRead;
  }
  const int status = LoadOuterBlock(FindOuterTable(), year, table, last_year);
  if (status != kTableRead) return status;
  DamagedPlanet = OuterBlockImplausible(table, &DamagedDistance);
  if (DamagedPlanet >= 0) return kTableDamaged;
  if (ReuseDepth > 0) {
    KeptBlock &k = Kept[KeptCount < 2 ? KeptCount++ : 1];
    k.year = year;
    k.last_year = *last_year;
    std::copy(table, table + kValuesPerBlock, k.table);
  }
  return kTableRead;
}

} // namespace

const char *OuterTableFailureText(int status, int year, int last_year) {
  const long end_year = year + kYearsPerBlock - 1L;
  static char text[300];
  if (status == kTableMissing) {
    std::snprintf(text, sizeof text, "Table File Not Found");
  } else if (status == kTableUnreadable) {
    std::snprintf(text, sizeof text, "cannot read TABLE.LBR: %s", TableReason);
  } else if (status == kTableDamaged) {
    std::snprintf(text, sizeof text,
                  "TABLE.LBR is damaged: its block for %d to %ld puts %s %.4g AU from the Sun",
                  year, end_year, kOuterName[DamagedPlanet < 0 ? 0 : DamagedPlanet],
                  DamagedDistance);
  } else if (last_year < kFirstYear) {
    std::snprintf(text, sizeof text,
                  "TABLE.LBR holds no complete block, so no positions for %d to %ld", year,
                  end_year);
  } else {
    std::snprintf(text, sizeof text, "TABLE.LBR has no block for %d to %ld; it covers %d to %d",
                  year, end_year, kFirstYear, last_year);
  }
  return text;
}

void PrintFatalLine(const char *text) {
  char line[400];
  std::snprintf(line, sizeof line, "** FATAL ERROR  %s **\n", text);
  std::fputs(line, stdout);
  // A line that standard output cannot take is not lost.
  if (!FlushStandardOutput()) std::fputs(line, stderr);
}

void PrintOuterTableFailure(int status, int year, int last_year) {
  PrintFatalLine(OuterTableFailureText(status, year, last_year));
}

OuterTableReuse::OuterTableReuse() { ++ReuseDepth; }

OuterTableReuse::~OuterTableReuse() {
  if (--ReuseDepth == 0) KeptCount = 0;
}

int ReadOuterTable(int year, double *table) {
  int last_year = 0;
  const int status = LoadPlausibleBlock(year, table, &last_year);
  if (status == kTableRead) return 0;
  PrintOuterTableFailure(status, year, last_year);
  return kTableFailureExit;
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
  const int status = LoadPlausibleBlock(*year, OuterTable, last_year);
  if (status != kTableRead) return status;
  OuterPlanetPos(OuterTable + 0, &JupiterRecord, P);
  OuterPlanetPos(OuterTable + 21, &SaturnRecord, P);
  OuterPlanetPos(OuterTable + 42, &UranusRecord, P);
  OuterPlanetPos(OuterTable + 63, &NeptuneRecord, P);
  OuterCorrect(T);
  return kTableRead;
}

int OuterPos(double T) {
  int year = 0, last_year = 0;
  const int status = TryOuterPos(T, &year, &last_year);
  if (status == kTableRead) return 0;
  PrintOuterTableFailure(status, year, last_year);
  return kTableFailureExit;
}
