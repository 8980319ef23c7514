// The real clock's `--print` with each `--houses` system, at sites and
// moments of several decades, against the Swiss Ephemeris' swe_houses with
// the matching system letter.
//
// Two checks per printed cusp and angle:
// - against swe_houses for the moment, within what the clock's mean
//   sidereal time and mean obliquity allow: over 1900 to 2100 the mean
//   sidereal time lies up to 1.25 s of time from the apparent one and the
//   mean obliquity up to 10" from the true one, which moves the cusps by at
//   most 0.65' at latitudes up to 52 degrees (measured over a grid of sites
//   and moments), plus the display's truncation to 0.1': 0.8';
// - against swe_houses_armc for the printed sidereal time and the mean
//   obliquity, which leaves only the house formulas: the truncation, the
//   six decimals of the printed hours and the eight fixed passes of the
//   semi-arc system (under 0.04' at these latitudes): 0.15'.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <swephexp.h>

#include "process_run.h"

namespace {

const std::string kVelorin = VELORIN_BINARY;
const std::string kCubiprep = CUBIPREP_BINARY;

constexpr double kChainTolerance = 0.8;     // arc-minutes
constexpr double kGeometryTolerance = 0.15; // arc-minutes

struct Site {
  const char *name;
  const char *file;  // Velorin.Dat, time zone 0
  double lat, lon;   // degrees, north and east positive (the library's)
};
const Site kSites[] = {
    {"Boston", "0\n71W14\n42N23\n", 42.0 + 23 / 60.0, -(71.0 + 14 / 60.0)},
    {"Sydney", "0\n151E13\n33S52\n", -(33.0 + 52 / 60.0), 151.0 + 13 / 60.0},
    {"Quito", "0\n78W31\n0S13\n", -(13 / 60.0), -(78.0 + 31 / 60.0)},
    {"London", "0\n0W7\n51N30\n", 51.5, -(7 / 60.0)},
    {"Tokyo", "0\n139E41\n35N41\n", 35.0 + 41 / 60.0, 139.0 + 41 / 60.0},
};
const char *const kMoments[] = {"1977-03-09 04:17:00", "1999-08-11 11:05:30",
                                "2026-12-21 21:48:10", "2044-06-30 16:59:59"};

struct System {
  const char *name;
  char letter;
};
const System kSystems[] = {{"placidus", 'P'}, {"koch", 'K'},          {"meridian", 'X'},
                           {"campanus", 'C'}, {"regiomontanus", 'R'}, {"porphyry", 'O'},
                           {"equal", 'E'},    {"whole-sign", 'W'},    {"topocentric", 'T'}};

// "15Ta30.0'" as degrees of longitude; NaN when it is no zodiac text.
double ZodDegrees(const std::string &text) {
  static const char *const kSigns[] = {"Ar", "Ta", "Ge", "Cn", "Le", "Vi",
                                       "Li", "Sc", "Sg", "Cp", "Aq", "Pi"};
  int deg = 0, minutes = 0, tenths = 0;
  char sign[3] = {};
  if (std::sscanf(text.c_str(), "%d%2c%d.%d'", &deg, sign, &minutes, &tenths) != 4) return NAN;
  for (int i = 0; i < 12; ++i)
    if (!std::strcmp(sign, kSigns[i])) return i * 30.0 + deg + (minutes + tenths / 10.0) / 60.0;
  return NAN;
}

// Difference of two angles in arc-minutes, folded into [-10800, 10800].
double DiffMinutes(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180.0) d -= 360.0;
  if (d < -180.0) d += 360.0;
  return d * 60.0;
}

// One printed reading of the clock: the "label<TAB>value" lines, and the
// Julian Day (Universal Time, the site's zone being 0) of the clock time
// it printed first.
struct Reading {
  std::map<std::string, std::string> items;
  double jd = 0.0;
};

// Runs velorin with args in dir at the moment ("YYYY-MM-DD hh:mm:ss") and
// reads what it printed; an empty reading when it failed.
Reading PrintClock(const std::string &dir, const char *moment, std::vector<std::string> args,
                   std::string *problem) {
  RunOptions o;
  o.dir = dir;
  o.fake_time = moment;
  o.args = std::move(args);
  const ProcessResult r = RunProgram(kVelorin, o);
  Reading reading;
  std::istringstream lines(r.out);
  std::string line;
  std::getline(lines, line);
  int h = -1, m = -1, s = -1, year = 0, month = 0, day = 0;
  char half = 0;
  if (r.status != 0 || std::sscanf(line.c_str(), "%d:%d:%d%cM", &h, &m, &s, &half) != 4 ||
      std::sscanf(moment, "%d-%d-%d", &year, &month, &day) != 3) {
    *problem = "status " + std::to_string(r.status) + ": " + r.out + r.err;
    return reading;
  }
  h = h % 12 + (half == 'P' ? 12 : 0);
  reading.jd = swe_julday(year, month, day, h + m / 60.0 + s / 3600.0, SE_GREG_CAL);
  while (std::getline(lines, line)) {
    const auto tab = line.find('\t');
    if (tab != std::string::npos) reading.items[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return reading;
}

class ClockHouses : public testing::Test {
protected:
  void SetUp() override {
    if (!HaveFakeTime()) GTEST_SKIP() << "libfaketime is not installed";
    swe_set_ephe_path(const_cast<char *>(VELORIN_SWE_EPHE_DIR));
  }
  void TearDown() override { swe_close(); }
};

TEST_F(ClockHouses, EverySystemAgreesWithTheSwissEphemeris) {
  double worst_chain = 0.0, worst_geometry = 0.0;
  for (const Site &site : kSites) {
    TempDir dir;
    WriteWholeFile(dir / "Velorin.Dat", site.file);
    for (const char *moment : kMoments) {
      for (const System &system : kSystems) {
        SCOPED_TRACE(std::string(site.name) + " " + moment + " " + system.name);
        std::string problem;
        Reading reading = PrintClock(dir.path(), moment, {"--houses", system.name, "--print"},
                                     &problem);
        ASSERT_EQ(problem, "");
        auto &items = reading.items;
        const double jd = reading.jd;

        double cusps[13], ascmc[10];
        ASSERT_GE(swe_houses(jd, site.lat, site.lon, system.letter, cusps, ascmc), 0);
        // The mean obliquity of the moment, and the printed sidereal time.
        double nut[6];
        char serr[AS_MAXCH];
        swe_calc(jd + swe_deltat(jd), SE_ECL_NUT, 0, nut, serr);
        const double armc = std::stod(items["Sid Time"]) * 15.0;
        double gcusps[13], gascmc[10];
        swe_houses_armc(armc, site.lat, nut[1], system.letter, gcusps, gascmc);

        const struct {
          const char *label;
          double chain, geometry;
        } wants[] = {{"MC", ascmc[SE_MC], gascmc[SE_MC]},  {"Asc", ascmc[SE_ASC], gascmc[SE_ASC]},
                     {"11th House", cusps[11], gcusps[11]}, {"12th House", cusps[12], gcusps[12]},
                     {"2nd House", cusps[2], gcusps[2]},    {"3rd House", cusps[3], gcusps[3]}};
        for (const auto &w : wants) {
          const double got = ZodDegrees(items[w.label]);
          ASSERT_FALSE(std::isnan(got)) << w.label << ": '" << items[w.label] << "'";
          const double chain = DiffMinutes(got, w.chain);
          const double geometry = DiffMinutes(got, w.geometry);
          EXPECT_LE(std::fabs(chain), kChainTolerance) << w.label << " " << items[w.label];
          EXPECT_LE(std::fabs(geometry), kGeometryTolerance) << w.label << " " << items[w.label];
          worst_chain = std::fmax(worst_chain, std::fabs(chain));
          worst_geometry = std::fmax(worst_geometry, std::fabs(geometry));
        }
      }
    }
  }
  std::printf("largest differences: %.3f' from swe_houses, %.3f' from swe_houses_armc\n",
              worst_chain, worst_geometry);
}

// velorin --precise: apparent sidereal time, true obliquity and converged
// semi-arc cusps agree with swe_houses within 0.05' outside the polar
// circles; the printed text truncates to the tenth below. The printed
// sidereal time (six decimals of hours, rounded) agrees with the library's.
TEST_F(ClockHouses, PreciseModeAgreesToTheDisplayStep) {
  const Site sites[] = {
      kSites[0], kSites[1],
      {"Reykjavik", "0\n21W56\n64N08\n", 64.0 + 8 / 60.0, -(21.0 + 56 / 60.0)},
      {"Anchorage", "0\n149W54\n61N13\n", 61.0 + 13 / 60.0, -(149.0 + 54 / 60.0)},
      {"Ushuaia", "0\n68W18\n54S48\n", -(54.0 + 48 / 60.0), -(68.0 + 18 / 60.0)},
  };
  for (const Site &site : sites) {
    TempDir dir;
    WriteWholeFile(dir / "Velorin.Dat", site.file);
    for (const char *moment : kMoments) {
      SCOPED_TRACE(std::string(site.name) + " " + moment);
      std::string problem;
      Reading reading = PrintClock(dir.path(), moment, {"--precise", "--print"}, &problem);
      ASSERT_EQ(problem, "");
      auto &items = reading.items;
      const double jd = reading.jd;
      double cusps[13], ascmc[10];
      ASSERT_GE(swe_houses(jd, site.lat, site.lon, 'P', cusps, ascmc), 0);
      const double lst = std::fmod(swe_sidtime(jd) + site.lon / 15.0 + 48.0, 24.0);
      EXPECT_NEAR(std::stod(items["Sid Time"]), lst, 0.6e-6);
      const struct {
        const char *label;
        double want;
      } wants[] = {{"MC", ascmc[SE_MC]},      {"Asc", ascmc[SE_ASC]}, {"11th House", cusps[11]},
                   {"12th House", cusps[12]}, {"2nd House", cusps[2]}, {"3rd House", cusps[3]}};
      for (const auto &w : wants) {
        const double d = DiffMinutes(ZodDegrees(items[w.label]), w.want);
        EXPECT_GE(d, -0.1 - 0.05) << w.label << " " << items[w.label];
        EXPECT_LE(d, 0.05) << w.label << " " << items[w.label];
      }
    }
  }
}

// Without the day's Cubic.Eph the precise clock prepares it itself, from
// the Swiss Ephemeris as cubiprep --precise does: the same bytes.
TEST(PreciseClock, PreparesTheDayAsCubiprepPreciseDoes) {
  TempDir clock, prep;
  for (const TempDir *d : {&clock, &prep}) WriteWholeFile(*d / "Velorin.Dat", "5\n71W14\n42N23\n");
  std::string problem;
  PrintClock(clock.path(), "2026-12-21 10:00:00", {"--precise", "--print"}, &problem);
  ASSERT_EQ(problem, "");
  RunOptions o;
  o.dir = prep.path();
  o.fake_time = "2026-12-21 10:00:00";
  o.args = {"--precise"};
  ASSERT_EQ(RunProgram(kCubiprep, o).status, 0);
  const std::string made = ReadWholeFile(clock / "Cubic.Eph");
  EXPECT_EQ(made.size(), 324u);
  EXPECT_TRUE(made == ReadWholeFile(prep / "Cubic.Eph"));
}

// velorin --at, without a fake clock, across the years of the outer
// planets' table: the bodies and the angles against the Swiss Ephemeris
// (its files from 1800, its analytical theory before). The tolerances are
// what the built-in theories and the mean sidereal time reach over these
// centuries, with the display's tenth of a minute: the Moon, reckoned in
// Universal Time, drifts with Delta T, and Pluto's series, fitted to the
// twentieth century, strays by up to a degree at the table's ends.
TEST(ClockAt, AMomentOfAnyCenturyAgreesWithTheSwissEphemeris) {
  swe_set_ephe_path(const_cast<char *>(VELORIN_SWE_EPHE_DIR));
  struct Moment {
    const char *at;            // Universal Time
    int y, m, d;
    double hours;
  } moments[] = {{"1650-07-01T12:00Z", 1650, 7, 1, 12.0},   {"1777-01-15 06:30Z", 1777, 1, 15, 6.5},
                 {"1850-03-21T18:00Z", 1850, 3, 21, 18.0},  {"1969-07-20T20:17Z", 1969, 7, 20, 20.0 + 17 / 60.0},
                 {"2100-12-31T23:59Z", 2100, 12, 31, 23.0 + 59 / 60.0},
                 {"2250-05-05T05:05Z", 2250, 5, 5, 5.0 + 5 / 60.0}, {"2399-12-29T12:00Z", 2399, 12, 29, 12.0}};
  const char *const kBodies[] = {"Sun", "Moon", "Mercury", "Venus", "Mars", "Jupiter",
                                 "Saturn", "Uranus", "Neptune", "Pluto"};
  const int kSweBodies[] = {SE_SUN, SE_MOON, SE_MERCURY, SE_VENUS, SE_MARS,
                            SE_JUPITER, SE_SATURN, SE_URANUS, SE_NEPTUNE, SE_PLUTO};
  // arc-minutes: Sun to Pluto, then the Midheaven and the Ascendant
  const double kTolerance[] = {1.0, 6.0, 1.0, 1.0, 1.0, 0.5, 0.5, 0.5, 0.5, 60.0, 1.0, 1.0};
  double worst[12] = {};
  TempDir dir;
  WriteWholeFile(dir / "Velorin.Dat", "0\n71W14\n42N23\n");
  WriteWholeFile(dir / "TABLE.LBR", ReadWholeFile(VELORIN_TABLE_LBR));
  for (const Moment &mo : moments) {
    SCOPED_TRACE(mo.at);
    RunOptions o;
    o.dir = dir.path();
    o.args = {"--at", mo.at, "--print"};
    const ProcessResult r = RunProgram(kVelorin, o);
    ASSERT_EQ(r.status, 0) << r.err;
    std::map<std::string, std::string> items;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
      const auto tab = line.find('\t');
      if (tab != std::string::npos) items[line.substr(0, tab)] = line.substr(tab + 1);
    }
    const double jd = swe_julday(mo.y, mo.m, mo.d, mo.hours, SE_GREG_CAL);
    char serr[AS_MAXCH];
    for (int i = 0; i < 10; ++i) {
      double x[6];
      ASSERT_GE(swe_calc_ut(jd, kSweBodies[i], SEFLG_SWIEPH, x, serr), 0) << serr;
      const double d = std::fabs(DiffMinutes(ZodDegrees(items[kBodies[i]]), x[0]));
      worst[i] = std::fmax(worst[i], d);
      EXPECT_LE(d, kTolerance[i]) << kBodies[i] << " " << items[kBodies[i]] << " against " << x[0];
    }
    double cusps[13], ascmc[10];
    ASSERT_GE(swe_houses(jd, 42.0 + 23 / 60.0, -(71.0 + 14 / 60.0), 'P', cusps, ascmc), 0);
    const double mc = std::fabs(DiffMinutes(ZodDegrees(items["MC"]), ascmc[SE_MC]));
    const double asc = std::fabs(DiffMinutes(ZodDegrees(items["Asc"]), ascmc[SE_ASC]));
    worst[10] = std::fmax(worst[10], mc);
    worst[11] = std::fmax(worst[11], asc);
    EXPECT_LE(mc, kTolerance[10]) << items["MC"];
    EXPECT_LE(asc, kTolerance[11]) << items["Asc"];
  }
  std::printf("largest differences (arc-minutes):");
  for (int i = 0; i < 10; ++i) std::printf(" %s %.2f", kBodies[i], worst[i]);
  std::printf(" MC %.2f Asc %.2f\n", worst[10], worst[11]);
  swe_close();
}

} // namespace
