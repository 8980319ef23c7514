// Run dates at the edges: 1 January of every year divisible by five, when
// the outer planets change TABLE.LBR blocks between the run's first and
// last day; 29 February of leap years; and the first and last dates the
// table lets a run through. Each date goes through the preparer's own
// routines in this process, as a run does (CalcAllBodies at local midnight
// of the day before, the day, and the two days after; FitBodyCubic), and a
// few go through the real binary at that date. The cubics must be
// continuous with the theories: at t = -1, 0, 1, 2 each cubic gives the
// theory's longitude there, with no jump of a circle between the days.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "angle_diff.h"
#include "preparer.h"
#include "process_run.h"
#include "terr.h"
#include "theories.h"

namespace fs = std::filesystem;

namespace {

const std::string kTable = CUBIPREP_TABLE_LBR;
const std::string kBinary = CUBIPREP_BINARY;

constexpr double kTwoPiLiteral = 6.28318530717959;
constexpr double kArcSecPerRad = 57.2957795130823 * 3600.0;

struct Date {
  int year, month, day;
};

// Difference a - b of two angles folded into (-pi, pi].
double AngleDiff(double a, double b) { return ::AngleDiff(a, b, kTwoPiLiteral); }

double Poly(const double *c, double t) { return ((c[0] * t + c[1]) * t + c[2]) * t + c[3]; }

// The first year of the table block that holds jd.
int BlockYear(double jd) {
  double f = 0.0;
  int year = 0;
  TableTime((jd - 2415020.0) / 36525.0, &f, &year);
  return year;
}

// Standard output goes nowhere while the object lives (the report blocks
// of CalcAllBodies, 44 lines a date).
class QuietStdout {
public:
  QuietStdout() {
    std::fflush(stdout);
    saved_ = dup(1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    close(null);
  }
  ~QuietStdout() {
    std::fflush(stdout);
    dup2(saved_, 1);
    close(saved_);
  }

private:
  int saved_;
};

// Worst differences seen, for the record of the run.
struct Worst {
  double node = 0.0; // |cubic - theory| at t = -1, 0, 1, 2 (arcsec)
  double noon[kBodyCount] = {}; // |cubic - theory| at t = 0.5 (arcsec)
};

class EdgeDates : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    if (kTable.empty() || !fs::exists(kTable)) return;
    old_dir_ = fs::current_path();
    dir_ = new TempDir;
    fs::copy_file(kTable, *dir_ / "TABLE.LBR");
    fs::current_path(dir_->path());
  }
  static void TearDownTestSuite() {
    if (dir_ == nullptr) return;
    fs::current_path(old_dir_);
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override {
    if (dir_ == nullptr) GTEST_SKIP() << "no TABLE.LBR at '" << kTable << "'";
  }

  // True when every day of a run on the date has its table block, so that
  // the run goes through (otherwise it stops with status 2).
  static bool Covered(const Date &d, double tz) {
    const double jd = MeeusJD(d.year, d.month, d.day, tz);
    for (int e = 0; e < 4; ++e) {
      double table[kTableValuesPerBlock];
      int last_year = 0;
      if (LoadOuterBlock("TABLE.LBR", BlockYear(jd + e - 1), table, &last_year) != kTableRead)
        return false;
    }
    return true;
  }

  // The cubics of a run on the date, by the preparer's routines.
  static void PrepareIn(const Date &d, double tz, double coef[kBodyCount][4]) {
    const double jd = MeeusJD(d.year, d.month, d.day, tz);
    BodyLongitudes epochs[4];
    {
      QuietStdout quiet;
      for (int e = 0; e < 4; ++e) ASSERT_EQ(CalcAllBodies(jd + e - 1, epochs[e]), 0);
    }
    for (int i = 0; i < kBodyCount; ++i) FitBodyCubic(epochs, i, coef[i]);
  }

  // Checks the cubics of a run on the date against the theories: through
  // the four days' longitudes to rounding (1e-12 rad, 2e-7 arcsec), without
  // a jump between them, and near the theory at local noon.
  static void CheckCubics(const Date &d, double tz, const double coef[kBodyCount][4],
                          const std::string &what, Worst *worst) {
    const double jd = MeeusJD(d.year, d.month, d.day, tz);
    double lon[4][kBodyCount];
    for (int e = 0; e < 4; ++e) ASSERT_EQ(TheoryLongitudes(jd + e - 1, lon[e]), 0);
    for (int i = 0; i < kBodyCount; ++i) {
      for (int e = 0; e < 4; ++e) {
        const double p = Poly(coef[i], e - 1.0);
        const double diff = AngleDiff(p, lon[e][i]);
        worst->node = std::fmax(worst->node, std::fabs(diff) * kArcSecPerRad);
        EXPECT_LT(std::fabs(diff), 1e-12)
            << what << ", body " << i << " at t = " << e - 1 << ": cubic " << p
            << " rad, theory " << lon[e][i] << " rad, difference " << diff * kArcSecPerRad
            << " arcsec";
        if (e > 0) {
          // The fastest body, the Moon, moves about 0.25 rad a day.
          EXPECT_LT(std::fabs(p - Poly(coef[i], e - 2.0)), 0.5)
              << what << ", body " << i << " jumps between t = " << e - 2 << " and " << e - 1;
        }
      }
    }
    // Between the days: the cubic at local noon against the theory there.
    // Cubic interpolation on -1, 0, 1, 2 leaves at most 10" for the Moon and
    // 2" for the others (see the full run's end-to-end test). Where TABLE.LBR
    // changes blocks inside the run, the outer planets' four values come from
    // two polynomials, each off its source by up to 4" for Jupiter and 0.5"
    // for the others (the table's own test); the noon value mixes the four
    // with weights of magnitudes 1/16, 9/16, 9/16, 1/16 (1.25 in all), and
    // the theory at noon carries one such error more: 2 + 2.25 x 4 = 11" for
    // Jupiter, 2 + 2.25 x 0.5 = 3.2" for Saturn to Neptune, heliocentric;
    // seen from the Earth at least 4.2 AU away, at most R / (R - 1) = 1.24
    // times that: 14" and 4".
    static constexpr double kNoonBound[kBodyCount] = {2.0,  10.0, 2.0, 2.0, 2.0,
                                                      14.0, 4.0,  4.0, 4.0, 2.0};
    double noon[kBodyCount];
    ASSERT_EQ(TheoryLongitudes(jd + 0.5, noon), 0);
    for (int i = 0; i < kBodyCount; ++i) {
      const double diff = AngleDiff(Poly(coef[i], 0.5), noon[i]) * kArcSecPerRad;
      worst->noon[i] = std::fmax(worst->noon[i], std::fabs(diff));
      EXPECT_LT(std::fabs(diff), kNoonBound[i])
          << what << ", body " << i << " at local noon: cubic minus theory " << diff
          << " arcsec, bound " << kNoonBound[i];
    }
  }

  static void Report(const char *table, const Worst &w, int dates) {
    std::printf("%s: %d dates; worst at the four days %.2g arcsec; worst at noon (arcsec):",
                table, dates, w.node);
    for (double v : w.noon) std::printf(" %.2f", v);
    std::printf("\n");
  }

  static fs::path old_dir_;
  static TempDir *dir_;
};

fs::path EdgeDates::old_dir_;
TempDir *EdgeDates::dir_ = nullptr;

// Site zones for the 1 January runs, in turn: the default (4 hours west),
// Greenwich, east and west of it by whole and half hours. East of Greenwich
// local midnight of 1 January is still 31 December in Universal Time, so
// the block changes between the second and third day of the run instead of
// the first and second.
constexpr double kZones[] = {4.0, 0.0, -1.0, 5.5, -10.0, 12.0};

// 1 January 1605 to 2395: the day before is in the block before, the
// day after next in the block of the date; each run goes through.
TEST_F(EdgeDates, FirstOfJanuaryOfEveryBlock) {
  Worst worst;
  int dates = 0;
  for (int year = 1605; year <= 2395; year += 5) {
    const double tz = kZones[(year / 5) % std::size(kZones)];
    const Date d{year, 1, 1};
    const std::string what = "1 January " + std::to_string(year) + ", zone " + std::to_string(tz);
    const double jd = MeeusJD(year, 1, 1, tz);
    ASSERT_EQ(BlockYear(jd - 1.0), year - 5) << what;
    ASSERT_EQ(BlockYear(jd + 2.0), year) << what;
    ASSERT_TRUE(Covered(d, tz)) << what << ": a block is missing, the run would stop";
    double coef[kBodyCount][4];
    PrepareIn(d, tz, coef);
    CheckCubics(d, tz, coef, what, &worst);
    ++dates;
  }
  Report("1 January of every block", worst, dates);
}

// 29 February of leap years across the table, each with its neighbours
// 28 February and 1 March one day apart; 1700, 1800 and 1900 have no such day.
TEST_F(EdgeDates, LeapDays) {
  Worst worst;
  const int years[] = {1600, 1604, 1696, 1704, 1804, 1896, 1904, 2000, 2024, 2096, 2104, 2396};
  for (int year : years) {
    const Date d{year, 2, 29};
    const std::string what = "29 February " + std::to_string(year);
    ASSERT_EQ(MeeusJD(year, 2, 29, 0.0) - MeeusJD(year, 2, 28, 0.0), 1.0) << what;
    ASSERT_EQ(MeeusJD(year, 3, 1, 0.0) - MeeusJD(year, 2, 29, 0.0), 1.0) << what;
    ASSERT_TRUE(Covered(d, kDefaultTimeZone)) << what;
    double coef[kBodyCount][4];
    PrepareIn(d, kDefaultTimeZone, coef);
    CheckCubics(d, kDefaultTimeZone, coef, what, &worst);
  }
  Report("29 February", worst, static_cast<int>(std::size(years)));
}

// The first and last covered years. A run needs the day before and the two
// days after its date, so in the default zone the first date that runs is
// 2 January 1600 and the last 29 December 2399; the dates beyond are not
// covered (the real binary stops there with status 2: the fault table).
TEST_F(EdgeDates, FirstAndLastCoveredYears) {
  Worst worst;
  const Date runs[] = {{1600, 1, 2}, {1600, 12, 31}, {1601, 1, 1},
                       {2399, 1, 1}, {2399, 12, 29}, {2398, 12, 31}};
  for (const Date &d : runs) {
    const std::string what = std::to_string(d.year) + "-" + std::to_string(d.month) + "-" +
                             std::to_string(d.day);
    ASSERT_TRUE(Covered(d, kDefaultTimeZone)) << what;
    double coef[kBodyCount][4];
    PrepareIn(d, kDefaultTimeZone, coef);
    CheckCubics(d, kDefaultTimeZone, coef, what, &worst);
  }
  Report("first and last covered years", worst, static_cast<int>(std::size(runs)));
  for (const Date &d : {Date{1600, 1, 1}, Date{2399, 12, 30}, Date{2399, 12, 31}})
    EXPECT_FALSE(Covered(d, kDefaultTimeZone)) << d.year << "-" << d.month << "-" << d.day;
}

// A few of these dates through the real binary: the file's cubics are the
// ones the routines give in this process, and continuous with the theories.
TEST_F(EdgeDates, RealRuns) {
  if (!HaveFakeTime()) GTEST_SKIP() << "libfaketime was not found";
  Worst worst;
  const Date dates[] = {{1600, 1, 2}, {1605, 1, 1}, {2000, 1, 1}, {2000, 2, 29}, {2395, 1, 1},
                        {2399, 12, 29}};
  for (const Date &d : dates) {
    char when[32];
    std::snprintf(when, sizeof when, "%04d-%02d-%02d 00:00:01", d.year, d.month, d.day);
    TempDir run;
    fs::copy_file("TABLE.LBR", run / "TABLE.LBR");
    RunOptions o;
    o.dir = run.path();
    o.fake_time = when;
    const ProcessResult r = RunProgram(kBinary, o);
    ASSERT_EQ(r.status, 0) << when << "\n" << r.out << r.err;
    CubicRecord rec;
    ASSERT_EQ(ReadCubicFile((run / "Cubic.Eph").c_str(), &rec), CubicFileState::kValid) << when;
    EXPECT_EQ(rec.Year, d.year) << when;
    EXPECT_EQ(rec.Month, d.month) << when;
    EXPECT_EQ(rec.Day, d.day) << when;
    double coef[kBodyCount][4];
    PrepareIn(d, kDefaultTimeZone, coef);
    for (int i = 0; i < kBodyCount; ++i)
      for (int k = 0; k < 4; ++k)
        EXPECT_EQ(rec.Coef[i][k], coef[i][k]) << when << ": body " << i << ", coefficient " << k;
    CheckCubics(d, kDefaultTimeZone, rec.Coef, when, &worst);
  }
  Report("real runs", worst, static_cast<int>(std::size(dates)));
}

} // namespace
