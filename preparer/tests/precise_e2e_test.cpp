// cubiprep --precise, the real binary at dates from 1900 to 2100 (libfaketime,
// TZ=UTC): its cubics, evaluated at many moments of the day as the clock
// does, against swe_calc_ut with the same files; the report's source line;
// and the failures when the files cannot be loaded.
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <swephexp.h>

#include "angle_diff.h"
#include "cubic_record.h"
#include "process_run.h"

namespace {

const std::string kBinary = CUBIPREP_BINARY;

constexpr const char *kName[kBodyCount] = {"Sun",     "Moon",   "Mercury", "Venus",   "Mars",
                                           "Jupiter", "Saturn", "Uranus",  "Neptune", "Pluto"};
constexpr int kSweBody[kBodyCount] = {SE_SUN,     SE_MOON,   SE_MERCURY, SE_VENUS,  SE_MARS,
                                      SE_JUPITER, SE_SATURN, SE_URANUS,  SE_NEPTUNE, SE_PLUTO};

// Largest difference allowed between the cubic and the library (arc-seconds).
// A cubic through four daily values errs at a time t of the middle day by
// f''''/24 (t + 1) t (t - 1) (t - 2), at most 0.5625 f''''/24. The fourth
// difference of the Moon's longitude stays below 233" over 1900 to 2100
// (measured daily with the library), so its bound is 233" x 0.5625 / 24 =
// 5.5". The planets' fourth differences stay below 34" (Mercury: 0.8"),
// except close to a conjunction with the Sun, where the deflection of their
// light by the Sun (1.75" at its limb) changes within hours, faster than a
// cubic follows: up to 3.7" (Saturn, January 2020). Those are held to the
// tenth of an arc-minute the clock shows.
constexpr double kMoonBound = 5.5;
constexpr double kPlanetBound = 6.0;

double DiffArcSec(double a_deg, double b_deg) { return AngleDiffDeg(a_deg, b_deg) * 3600.0; }

// A run of cubiprep in dir at a fixed moment with the arguments.
RunOptions At(const std::string &dir, const std::string &moment, std::vector<std::string> args) {
  RunOptions o;
  o.dir = dir;
  o.fake_time = moment;
  o.args = std::move(args);
  return o;
}

class PreciseCubiprep : public testing::Test {
protected:
  void SetUp() override {
    swe_set_ephe_path(const_cast<char *>(VELORIN_SWE_EPHE_DIR));
  }
  void TearDown() override { swe_close(); }
};

TEST_F(PreciseCubiprep, CubicsAgreeWithTheSwissEphemerisAcrossTwoCenturies) {
  double worst[kBodyCount] = {};
  // 40 dates from 1900 to 2100, in two time zones.
  for (int k = 0; k < 40; ++k) {
    const int year = 1900 + k * 5;
    const int month = 1 + (k * 7) % 12, day = 1 + (k * 11) % 28;
    const double zone = (k % 2) ? -10.0 : 5.0; // hours added to local time
    SCOPED_TRACE(std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day));
    TempDir dir;
    WriteWholeFile(dir / "Velorin.Dat", std::to_string(zone) + "\n71W14\n42N23\n");
    char moment[32];
    std::snprintf(moment, sizeof moment, "%04d-%02d-%02d 12:00:00", year, month, day);
    const ProcessResult r = RunProgram(kBinary, At(dir.path(), moment, {"--precise"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("Bodies: Swiss Ephemeris ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find(", files in " VELORIN_SWE_EPHE_DIR "\n"), std::string::npos) << r.out;
    CubicRecord rec{};
    ASSERT_EQ(ReadCubicFile((dir / "Cubic.Eph").c_str(), &rec), CubicFileState::kValid);
    ASSERT_EQ(rec.Year, year);

    // The clock evaluates at the fraction t of the local day.
    const double midnight = swe_julday(year, month, day, zone, SE_GREG_CAL);
    for (int step = 0; step <= 12; ++step) {
      const double t = step / 12.0;
      for (int b = 0; b < kBodyCount; ++b) {
        double xx[6];
        char serr[AS_MAXCH];
        ASSERT_GE(swe_calc_ut(midnight + t, kSweBody[b], SEFLG_SWIEPH, xx, serr), 0) << serr;
        const double got = EvaluateCubicY(t, rec.Coef[b]) * 57.29577951308232;
        const double err = DiffArcSec(got, xx[0]);
        EXPECT_LE(std::fabs(err), b == kMoon ? kMoonBound : kPlanetBound)
            << kName[b] << " at t = " << t;
        worst[b] = std::fmax(worst[b], std::fabs(err));
      }
    }
  }
  std::printf("largest differences (arc-seconds):");
  for (int b = 0; b < kBodyCount; ++b) std::printf(" %s %.2f", kName[b], worst[b]);
  std::printf("\n");
}

TEST_F(PreciseCubiprep, ReportNamesTheAnalyticalTheoryBeyondTheFiles) {
  // The files end in 2399; the precise bodies need no TABLE.LBR.
  TempDir dir;
  const ProcessResult r = RunProgram(kBinary, At(dir.path(), "2450-06-15 12:00:00", {"--precise"}));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("Bodies: Swiss Ephemeris ", 0), 0u) << r.out;
  EXPECT_NE(r.out.substr(0, r.out.find('\n')).find("analytical theory"), std::string::npos)
      << r.out;
  // The rest of the report is the default one: no site file, so no time
  // zone line; then the blocks and the last line.
  EXPECT_NE(r.out.find("\nPreparing Cubic\n===============================\nMoon  "),
            std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\nCubic ready\n"), std::string::npos);
  CubicRecord rec{};
  EXPECT_EQ(ReadCubicFile((dir / "Cubic.Eph").c_str(), &rec), CubicFileState::kValid);
}

TEST_F(PreciseCubiprep, FailsWhenTheFilesCannotBeLoaded) {
  TempDir dir, empty;
  WriteWholeFile(dir / "Cubic.Eph", "old");
  RunOptions o = At(dir.path(), "2026-12-21 12:00:00", {"--precise"});
  o.env = {{"SE_EPHE_PATH", empty.path()}};
  const ProcessResult r = RunProgram(kBinary, o);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("cubiprep: the Swiss Ephemeris files are not in " + empty.path()),
            std::string::npos) << r.err;
  EXPECT_EQ(ReadWholeFile(dir / "Cubic.Eph"), "old");
}

// The day's file is tested before the library is loaded: a second run on
// the same day ends as up to date even where the files are gone.
TEST_F(PreciseCubiprep, UpToDateWithoutLoadingTheLibrary) {
  TempDir dir, empty;
  const ProcessResult first = RunProgram(kBinary, At(dir.path(), "2026-12-21 12:00:00", {"--precise"}));
  ASSERT_EQ(first.status, 0) << first.err;
  const std::string made = ReadWholeFile(dir / "Cubic.Eph");
  RunOptions o = At(dir.path(), "2026-12-21 18:00:00", {"--precise"});
  o.env = {{"SE_EPHE_PATH", empty.path()}};
  const ProcessResult r = RunProgram(kBinary, o);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Cubic is up-to-date\n");
  EXPECT_EQ(r.err.find("Swiss Ephemeris"), std::string::npos) << r.err;
  EXPECT_EQ(ReadWholeFile(dir / "Cubic.Eph"), made);
}

TEST_F(PreciseCubiprep, FindsTheFilesThroughSeEphePath) {
  TempDir dir, files;
  for (const char *f : {"sepl_18.se1", "semo_18.se1"})
    WriteWholeFile(files / f, ReadWholeFile(std::string(VELORIN_SWE_EPHE_DIR) + "/" + f));
  RunOptions o = At(dir.path(), "2026-12-21 12:00:00", {"--precise"});
  o.env = {{"SE_EPHE_PATH", files.path()}};
  const ProcessResult r = RunProgram(kBinary, o);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(", files in " + files.path() + "\n"), std::string::npos) << r.out;
}

} // namespace
