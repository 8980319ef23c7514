// End-to-end tests of the real cubiprep binary: each test runs it in a
// fresh temporary directory at a fixed local date (libfaketime, TZ=UTC) and
// checks its console output, exit status and Cubic.Eph against the rules of
// the run. The body longitudes are compared with the planetary theories
// called directly in this process at the same instants.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "text_lines.h"
#include "angle_diff.h"
#include "cubic_record.h"
#include "process_run.h"
#include "theories.h"

namespace {

const std::string kBinary = CUBIPREP_BINARY;
const std::string kTable = CUBIPREP_TABLE_LBR;

constexpr double kTwoPiLiteral = 6.28318530717959;   // the system's full circle
constexpr double kArcSecPerRad = 57.2957795130823 * 3600.0;
constexpr double kCircleArcSec = 1296000.0;

// Julian Days of 0h UT, counted from JD 2451544.5 = 2000-01-01 0h UT by
// calendar days (not by the program's calendar routine).
constexpr double kJd19930531 = 2449138.5;
constexpr double kJd19930612 = 2449150.5;

const char *const kLabels[kBodyCount] = {"Moon", "Sun", "Mer", "Ven", "Mar",
                                         "Jup",  "Sat", "Ura", "Nep", "Plu"};
// Record slot of each report line: the Moon's line comes before the Sun's.
const int kLineSlot[kBodyCount] = {kMoon,    kSun,    kMercury, kVenus,
                                   kMars,    kJupiter, kSaturn, kUranus,
                                   kNeptune, kPluto};
const std::string kSeparator(31, '=');
const std::string kFatalLine = "** FATAL ERROR  Table File Not Found **";

using test_support::Lines;

// A body line: label, two blanks, degrees right-aligned in two places, sign,
// minutes, colon, seconds; Pluto's line carries one trailing blank.
// Returns the longitude in whole arc-seconds, or -1 when the line is not of
// that form.
long ParseBodyLine(const std::string &line, const char *label) {
  static const char *const kSigns[12] = {"Ar", "Ta", "Ge", "Cn", "Le", "Vi",
                                         "Li", "Sc", "Sg", "Cp", "Aq", "Pi"};
  const std::string tail = std::strcmp(label, "Plu") == 0 ? " " : "";
  const std::regex form(std::string(label) +
                        "  ([ 12][0-9])(Ar|Ta|Ge|Cn|Le|Vi|Li|Sc|Sg|Cp|Aq|Pi)"
                        "([0-5][0-9]):([0-5][0-9])" + tail);
  std::smatch m;
  if (!std::regex_match(line, m, form)) return -1;
  const long degrees = std::stol(m[1].str());
  if (degrees > 29) return -1;
  long sign = 0;
  while (m[2].str() != kSigns[sign]) ++sign;
  return sign * 108000 + degrees * 3600 + std::stol(m[3].str()) * 60 +
         std::stol(m[4].str());
}

// The ten apparent longitudes at jd from the theories, called in the order
// they need; OuterPos reads TABLE.LBR in dir.
void TheoryLongitudes(double jd, const std::string &dir, double *lon) {
  const auto here = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  ASSERT_EQ(::TheoryLongitudes(jd, lon), 0) << "the table covers " << jd;
  std::filesystem::current_path(here);
}


// Cubic.Eph decoded by hand: stamp bytes and the 40 little-endian doubles.
struct FileRecord {
  unsigned char stamp[4];
  double coef[kBodyCount][4];
};

FileRecord DecodeFile(const std::string &bytes) {
  FileRecord r{};
  std::memcpy(r.stamp, bytes.data(), 4);
  for (int i = 0; i < kBodyCount; ++i)
    for (int k = 0; k < 4; ++k) {
      std::uint64_t u = 0;
      for (int b = 7; b >= 0; --b)
        u = (u << 8) | static_cast<unsigned char>(bytes[4 + 32 * i + 8 * k + b]);
      std::memcpy(&r.coef[i][k], &u, 8);
    }
  return r;
}

double Poly(const double *c, double t) {
  return ((c[0] * t + c[1]) * t + c[2]) * t + c[3];
}

std::string StampHex(const std::string &bytes) {
  char buf[16];
  if (bytes.size() < 4) return "<short file>";
  std::snprintf(buf, sizeof buf, "%02X %02X %02X %02X",
                static_cast<unsigned char>(bytes[0]),
                static_cast<unsigned char>(bytes[1]),
                static_cast<unsigned char>(bytes[2]),
                static_cast<unsigned char>(bytes[3]));
  return buf;
}

// Bytes of a complete, plausible Cubic.Eph with the given stamp.
std::string OldFile(unsigned char month, unsigned char day, int year) {
  std::string bytes(324, '\x11');
  bytes[0] = static_cast<char>(month);
  bytes[1] = static_cast<char>(day);
  bytes[2] = static_cast<char>(year & 0xFF);
  bytes[3] = static_cast<char>(year >> 8);
  return bytes;
}

// What a run without a site file says first, on standard error.
const std::string kNoSiteNotice = "cubiprep: Velorin.Dat not found: the default site is used: "
                                  "time zone 4, longitude 71W14, latitude 42N23.\n";

class CubiprepRun : public ::testing::Test {
protected:
  void SetUp() override {
    if (!HaveFakeTime()) GTEST_SKIP() << "libfaketime was not found";
    if (kTable.empty() || !std::filesystem::exists(kTable))
      GTEST_SKIP() << "no TABLE.LBR at '" << kTable << "'";
  }
  void PutTable() {
    std::filesystem::copy_file(kTable, dir_ / "TABLE.LBR");
  }
  void PutSite(const std::string &text) {
    WriteWholeFile(dir_ / "Velorin.Dat", text);
  }
  ProcessResult Run(const std::string &when, long size_limit = -1) {
    RunOptions o;
    o.dir = dir_.path();
    o.fake_time = when;
    o.file_size_limit = size_limit;
    return RunProgram(kBinary, o);
  }
  // Checks the lines of one report block against the theories at jd;
  // lines[first] is its separator.
  void CheckBlock(const std::vector<std::string> &lines, std::size_t first,
                  double jd, const char *what) {
    double lon[kBodyCount];
    TheoryLongitudes(jd, dir_.path(), lon);
    ASSERT_GE(lines.size(), first + 11) << what;
    EXPECT_EQ(lines[first], kSeparator) << what;
    for (int n = 0; n < kBodyCount; ++n) {
      const std::string &line = lines[first + 1 + n];
      const long got = ParseBodyLine(line, kLabels[n]);
      ASSERT_GE(got, 0) << what << ": line \"" << line << "\" is not a "
                        << kLabels[n] << " line";
      // The text truncates to whole arc-seconds: the theory lies in
      // [got, got + 1) arc-seconds, allowing a micro-arc-second of rounding.
      const double want = lon[kLineSlot[n]] * kArcSecPerRad;
      const double d = AngleDiff(want, static_cast<double>(got), kCircleArcSec);
      EXPECT_TRUE(d > -1e-6 && d < 1.0 + 1e-6)
          << what << ", " << kLabels[n] << ": wanted the theory's "
          << want << " arcsec truncated, got " << got << " (difference "
          << d << " arcsec)";
    }
  }
  TempDir dir_;
};

// The whole run on 1993-06-12 with a site five hours west of Greenwich:
// every line, every block against the theories, and the cubics in the file.
// The Moon passes 0 Aries between local midnight of the 12th and of the
// 13th (the Swiss Ephemeris gives 350.97 and 2.86 degrees), so the file's
// Moon must be unwrapped.
TEST_F(CubiprepRun, FullRunFollowsTheRules) {
  PutTable();
  PutSite("5\n71W14\n42N23\n");
  const ProcessResult r = Run("1993-06-12 08:30:00");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  const auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 47u) << r.out;
  EXPECT_EQ(lines[0], "Time Zone: 5.000000");
  EXPECT_EQ(lines[1], "Preparing Cubic");
  const double jd = kJd19930612 + 5.0 / 24.0; // local midnight
  const char *const names[4] = {"block of JD - 1", "block of JD",
                                "block of JD + 1", "block of JD + 2"};
  for (int e = 0; e < 4; ++e) CheckBlock(lines, 2 + 11 * e, jd + e - 1, names[e]);
  EXPECT_EQ(lines[46], "Cubic ready");

  const std::string bytes = ReadWholeFile(dir_ / "Cubic.Eph");
  ASSERT_EQ(bytes.size(), 324u);
  EXPECT_EQ(StampHex(bytes), "06 0C C9 07");
  EXPECT_EQ(ListDir(dir_.path()),
            (std::vector<std::string>{"Cubic.Eph", "Cubic.Src", "TABLE.LBR", "Velorin.Dat"}));
  const FileRecord file = DecodeFile(bytes);

  double lon[4][kBodyCount];
  for (int e = 0; e < 4; ++e) TheoryLongitudes(jd + e - 1, dir_.path(), lon[e]);
  ASSERT_GT(lon[1][kMoon], 6.0);
  ASSERT_LT(lon[2][kMoon], 0.3);

  // Through the four points, to rounding (1e-12 rad = 2e-7 arcsec), and
  // continuous: no step of a whole circle between the points.
  for (int i = 0; i < kBodyCount; ++i) {
    for (int e = 0; e < 4; ++e) {
      const double p = Poly(file.coef[i], e - 1.0);
      const double d = AngleDiff(p, lon[e][i], kTwoPiLiteral);
      EXPECT_LT(std::fabs(d), 1e-12)
          << "body " << i << " at t = " << e - 1 << ": cubic " << p
          << " rad, theory " << lon[e][i] << " rad, difference "
          << d * kArcSecPerRad << " arcsec";
      if (e > 0) {
        EXPECT_LT(std::fabs(p - Poly(file.coef[i], e - 2.0)), 0.5)
            << "body " << i << " jumps between t = " << e - 2 << " and "
            << e - 1;
      }
    }
    EXPECT_EQ(file.coef[i][3], lon[1][i]) << "D is the longitude at midnight";
  }

  // Between the points: the cubic at local noon (t = 0.5) against the
  // theory there. The error of cubic interpolation on -1, 0, 1, 2 at 0.5 is
  // f''''(x) (1.5 0.5 0.5 1.5) / 4! = 0.0234 f''''(x). For the Moon the
  // principal inequalities (sum of amplitude x angular rate^4 over the
  // terms of 6.29, 1.27, 0.66, 0.21, 0.11 and 0.05 degrees) bound f'''' by
  // 0.073 degrees/day^4, so the error stays below 6.2 arcsec; 10 arcsec
  // leaves room for the small terms. The other bodies change their rates
  // far more slowly (an independent ephemeris gives at most 1 arcsec, for
  // Mercury near inferior conjunction); 2 arcsec. (Near 1 January of a year
  // divisible by five the outer planets change TABLE.LBR blocks and their
  // cubics see the small step between two polynomials; this date is far
  // from one.)
  double noon[kBodyCount];
  TheoryLongitudes(jd + 0.5, dir_.path(), noon);
  for (int i = 0; i < kBodyCount; ++i) {
    const double bound = i == kMoon ? 10.0 : 2.0; // arcsec
    const double d =
        AngleDiff(Poly(file.coef[i], 0.5), noon[i], kTwoPiLiteral) * kArcSecPerRad;
    EXPECT_LT(std::fabs(d), bound)
        << "body " << i << " at local noon: cubic minus theory " << d
        << " arcsec, bound " << bound;
  }
}

// The second run of the day finds its own file and does nothing else.
TEST_F(CubiprepRun, SecondRunSameDayIsUpToDate) {
  PutTable();
  PutSite("5\n71W14\n42N23\n");
  const ProcessResult first = Run("1993-06-12 00:10:00");
  ASSERT_EQ(first.status, 0) << first.out << first.err;
  const std::string bytes = ReadWholeFile(dir_ / "Cubic.Eph");
  const ProcessResult second = Run("1993-06-12 23:59:00");
  EXPECT_EQ(second.status, 0);
  EXPECT_EQ(second.out, "Cubic is up-to-date\n");
  EXPECT_EQ(second.err, "");
  EXPECT_EQ(ReadWholeFile(dir_ / "Cubic.Eph"), bytes);
  // The next day it prepares again.
  const ProcessResult third = Run("1993-06-13 00:00:30");
  EXPECT_EQ(third.status, 0);
  EXPECT_EQ(Lines(third.out).at(1), "Preparing Cubic");
  EXPECT_EQ(StampHex(ReadWholeFile(dir_ / "Cubic.Eph")), "06 0D C9 07");
}

// A site file modified after the day's Cubic.Eph (the user corrected the
// time zone) makes the file out of date: the next run of the same day
// prepares it again with the new zone. A site file older than the
// ephemeris leaves it up to date.
TEST_F(CubiprepRun, SiteEditedAfterTheEphemerisPreparesAgain) {
  PutTable();
  PutSite("4\n");
  ASSERT_EQ(Run("1993-06-12 09:00:00").status, 0);
  const std::string first = ReadWholeFile(dir_ / "Cubic.Eph");
  // The ephemeris made ten seconds before the site was written again.
  PutSite("5\n");
  struct stat site{};
  ASSERT_EQ(stat((dir_ / "Velorin.Dat").c_str(), &site), 0);
  const timespec earlier[2] = {site.st_mtim, {site.st_mtim.tv_sec - 10, site.st_mtim.tv_nsec}};
  ASSERT_EQ(utimensat(AT_FDCWD, (dir_ / "Cubic.Eph").c_str(), earlier, 0), 0);
  const ProcessResult again = Run("1993-06-12 10:00:00");
  EXPECT_EQ(again.status, 0);
  ASSERT_GE(Lines(again.out).size(), 2u) << again.out;
  EXPECT_EQ(Lines(again.out)[0], "Time Zone: 5.000000");
  EXPECT_EQ(Lines(again.out)[1], "Preparing Cubic");
  const std::string second = ReadWholeFile(dir_ / "Cubic.Eph");
  EXPECT_EQ(StampHex(second), "06 0C C9 07");
  // One hour later local midnight: the Moon's D moves by about half a degree.
  const double moonFirst = DecodeFile(first).coef[kMoon][3];
  const double moonSecond = DecodeFile(second).coef[kMoon][3];
  EXPECT_NEAR((moonSecond - moonFirst) * 57.2957795130823, 0.55, 0.12);
  // The new ephemeris is newer than the site: up to date.
  EXPECT_EQ(Run("1993-06-12 11:00:00").out, "Cubic is up-to-date\n");
}

// What made the day's file decides, not its time alone: a run of the other
// mode or for another zone prepares again (also when the site was put back
// with an older time, as cp -p does), and a file of unknown making (no
// Cubic.Src, as another program leaves it) counts only as classic, and only
// when strictly newer than both the site's modification and change times.
TEST_F(CubiprepRun, ModeZoneAndTimesDecideWhatIsUpToDate) {
  PutTable();
  if (!std::filesystem::exists("/usr/share/libswe/ephe") && !std::getenv("SE_EPHE_PATH"))
    GTEST_SKIP() << "no Swiss Ephemeris files";
  const auto setTime = [](const std::filesystem::path &path, long sec) {
    const timespec t[2] = {{0, UTIME_OMIT}, {sec, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), t, 0), 0);
  };
  const auto changed = [&](const char *name) {
    struct stat st{};
    EXPECT_EQ(stat((dir_ / name).c_str(), &st), 0);
    return static_cast<long>(st.st_ctim.tv_sec);
  };
  enum Then { kPrepared, kUpToDate };
  const struct Row {
    const char *what;
    std::vector<std::string> first;  // the run that makes the file
    std::function<void()> between;   // what happens to the files then
    std::vector<std::string> second; // the run looked at
    Then then;
  } rows[] = {
      {"classic, then classic", {}, [] {}, {}, kUpToDate},
      {"precise, then precise", {"--precise"}, [] {}, {"--precise"}, kUpToDate},
      {"classic, then precise", {}, [] {}, {"--precise"}, kPrepared},
      {"precise, then classic", {"--precise"}, [] {}, {}, kPrepared},
      {"zone changed, site set back an hour (cp -p)", {},
       [&] {
         PutSite("4\n71W14\n42N23\n");
         setTime(dir_ / "Velorin.Dat", changed("Cubic.Eph") - 3600);
       },
       {}, kPrepared},
      // Cubic.Src is rewritten where it lies: the shorter text of the
      // numeric zone leaves nothing of the named zone's behind it.
      {"named zone, then numeric again", {},
       [&] {
         PutSite("America/New_York\n71W14\n42N23\n");
         RunOptions named;
         named.dir = dir_.path();
         named.fake_time = "1993-06-12 09:30:00";
         ASSERT_EQ(RunProgram(kBinary, named).status, 0);
         ASSERT_NE(ReadWholeFile(dir_ / "Cubic.Src").find("zone America/New_York\n"),
                   std::string::npos);
         PutSite("5\n71W14\n42N23\n");
       },
       {}, kPrepared},
      {"unknown making, site set back an hour (cp -p)", {},
       [&] {
         std::filesystem::remove(dir_ / "Cubic.Src");
         PutSite("5\n71W14\n42N23\n");
         setTime(dir_ / "Velorin.Dat", changed("Cubic.Eph") - 3600);
       },
       {}, kPrepared},
      {"unknown making, made at the site's change time", {},
       [&] {
         std::filesystem::remove(dir_ / "Cubic.Src");
         PutSite("5\n71W14\n42N23\n");
         setTime(dir_ / "Cubic.Eph", changed("Velorin.Dat"));
       },
       {}, kPrepared},
      {"unknown making, made a second after the site", {},
       [&] {
         std::filesystem::remove(dir_ / "Cubic.Src");
         setTime(dir_ / "Cubic.Eph", changed("Velorin.Dat") + 1);
       },
       {}, kUpToDate},
      {"unknown making, made a second after the site, precise run", {},
       [&] {
         std::filesystem::remove(dir_ / "Cubic.Src");
         setTime(dir_ / "Cubic.Eph", changed("Velorin.Dat") + 1);
       },
       {"--precise"}, kPrepared},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    std::filesystem::remove(dir_ / "Cubic.Eph");
    std::filesystem::remove(dir_ / "Cubic.Src");
    PutSite("5\n71W14\n42N23\n");
    RunOptions o;
    o.dir = dir_.path();
    o.fake_time = "1993-06-12 09:00:00";
    o.args = row.first;
    const ProcessResult made = RunProgram(kBinary, o);
    ASSERT_EQ(made.status, 0) << made.out << made.err;
    row.between();
    o.fake_time = "1993-06-12 10:00:00";
    o.args = row.second;
    const ProcessResult r = RunProgram(kBinary, o);
    EXPECT_EQ(r.status, 0) << r.err;
    if (row.then == kUpToDate) {
      EXPECT_EQ(r.out, "Cubic is up-to-date\n");
    } else {
      EXPECT_NE(r.out.find("Preparing Cubic\n"), std::string::npos) << r.out;
      EXPECT_NE(r.out.find("Cubic ready\n"), std::string::npos) << r.out;
      // What it made is the day's for the same run.
      EXPECT_EQ(RunProgram(kBinary, o).out, "Cubic is up-to-date\n");
    }
  }
}

// Files that are not today's complete record are rewritten: another year
// with today's month and day, and files of the wrong size even when their
// first four bytes carry today's stamp.
TEST_F(CubiprepRun, StaleOrInvalidFileIsRewritten) {
  struct Case {
    const char *what;
    std::string bytes;
  } cases[] = {
      {"stamped 1992-05-31", OldFile(5, 31, 1992)},
      {"stamped 1994-05-31", OldFile(5, 31, 1994)},
      {"today's stamp, 323 bytes", OldFile(5, 31, 1993).substr(0, 323)},
      {"today's stamp, 325 bytes", OldFile(5, 31, 1993) + "x"},
      {"today's stamp only, 4 bytes", OldFile(5, 31, 1993).substr(0, 4)},
  };
  PutTable();
  for (const auto &c : cases) {
    WriteWholeFile(dir_ / "Cubic.Eph", c.bytes);
    const ProcessResult r = Run("1993-05-31 12:00:00");
    EXPECT_EQ(r.status, 0) << c.what;
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 46u) << c.what << "\n" << r.out;
    EXPECT_EQ(lines.front(), "Preparing Cubic") << c.what;
    EXPECT_EQ(lines.back(), "Cubic ready") << c.what;
    const std::string now = ReadWholeFile(dir_ / "Cubic.Eph");
    EXPECT_EQ(now.size(), 324u) << c.what;
    EXPECT_EQ(StampHex(now), "05 1F C9 07") << c.what;
  }
}

// The stamp is the local date of the run: month, day, year little-endian.
TEST_F(CubiprepRun, StampBytesOfTheRunDate) {
  struct Case {
    const char *when, *stamp;
  } cases[] = {
      {"1993-05-31 10:00:00", "05 1F C9 07"},
      {"2000-01-01 00:00:05", "01 01 D0 07"},
      {"2024-02-29 23:59:00", "02 1D E8 07"},
  };
  PutTable();
  for (const auto &c : cases) {
    std::filesystem::remove(dir_ / "Cubic.Eph");
    const ProcessResult r = Run(c.when);
    EXPECT_EQ(r.status, 0) << c.when << "\n" << r.out << r.err;
    EXPECT_EQ(StampHex(ReadWholeFile(dir_ / "Cubic.Eph")), c.stamp) << c.when;
  }
}

// Without a site file the epochs are at local midnight of a zone four hours
// west of Greenwich, as the clock assumes; a first item that is no finite
// number keeps that default and says so.
TEST_F(CubiprepRun, TimeZoneDefaultsToTheClocks) {
  PutTable();
  const ProcessResult plain = Run("1993-05-31 12:00:00");
  ASSERT_EQ(plain.status, 0) << plain.err;
  const auto lines = Lines(plain.out);
  ASSERT_EQ(lines.size(), 46u);
  EXPECT_EQ(lines[0], "Preparing Cubic");
  const double midnight = kJd19930531 + 4.0 / 24.0;
  for (int e = 0; e < 4; ++e) CheckBlock(lines, 1 + 11 * e, midnight + e - 1, "no site file");
  // Greenwich midnight would put the Moon about 2 degrees elsewhere.
  double greenwich[kBodyCount];
  TheoryLongitudes(kJd19930531, dir_.path(), greenwich);
  const long moon = ParseBodyLine(lines[12 + 1], "Moon");
  EXPECT_GT(std::fabs(AngleDiff(greenwich[kMoon] * kArcSecPerRad,
                                static_cast<double>(moon), kCircleArcSec)),
            3600.0);

  for (const char *item : {"nan\n71W14\n42N23\n", "inf", "-inf", "1e999", "junk 5"}) {
    std::filesystem::remove(dir_ / "Cubic.Eph");
    PutSite(item);
    const ProcessResult r = Run("1993-05-31 12:00:00");
    EXPECT_EQ(r.status, 0) << item;
    EXPECT_EQ(r.out, "Time Zone: 4.000000\n" + plain.out)
        << "site file \"" << item << "\"";
  }
}

// A zone name: the date is the zone's, and the day begins at the zone's
// local midnight, whose offset (from Python's zoneinfo) may differ from the
// offset later that day. The run on a machine whose own zone is UTC gives
// the same file and report as a run with that midnight's offset as a
// number on the zone's date.
TEST_F(CubiprepRun, NamedZoneUsesTheOffsetOfItsLocalMidnight) {
  struct Case {
    const char *zone;
    const char *ut;        // the run, Universal Time
    const char *localDate; // the zone's date then, at noon UT for the numeric run
    const char *hours;     // the offset of that date's local midnight
  } cases[] = {
      {"America/New_York", "2026-03-08 12:00:00", "2026-03-08 12:00:00", "5"},  // EDT from 2:00
      {"America/New_York", "2026-03-09 03:00:00", "2026-03-08 12:00:00", "5"},  // 23:00 EDT
      {"America/New_York", "2026-03-09 12:00:00", "2026-03-09 12:00:00", "4"},
      {"America/New_York", "2026-11-01 12:00:00", "2026-11-01 12:00:00", "4"},  // EST from 2:00
      {"Australia/Sydney", "2026-04-04 20:00:00", "2026-04-05 12:00:00", "-11"}, // AEST from 3:00
      {"Australia/Sydney", "2026-10-03 20:00:00", "2026-10-04 12:00:00", "-10"}, // AEDT from 2:00
  };
  PutTable();
  for (const auto &c : cases) {
    const std::string what = std::string(c.zone) + " at " + c.ut;
    std::filesystem::remove(dir_ / "Cubic.Eph");
    PutSite(std::string(c.zone) + "\n71W14\n42N23\n");
    const ProcessResult named = Run(c.ut);
    ASSERT_EQ(named.status, 0) << what << named.err;
    EXPECT_EQ(named.err, "") << what;

    TempDir numericDir;
    std::filesystem::copy_file(kTable, numericDir / "TABLE.LBR");
    WriteWholeFile(numericDir / "Velorin.Dat", std::string(c.hours) + "\n71W14\n42N23\n");
    RunOptions o;
    o.dir = numericDir.path();
    o.fake_time = c.localDate;
    const ProcessResult numeric = RunProgram(kBinary, o);
    ASSERT_EQ(numeric.status, 0) << what << numeric.err;

    const auto namedLines = Lines(named.out), numericLines = Lines(numeric.out);
    ASSERT_EQ(namedLines.size(), 47u) << what;
    EXPECT_EQ(namedLines[0], numericLines[0] + " (" + c.zone + ")") << what;
    EXPECT_EQ(std::vector<std::string>(namedLines.begin() + 1, namedLines.end()),
              std::vector<std::string>(numericLines.begin() + 1, numericLines.end()))
        << what;
    EXPECT_EQ(ReadWholeFile(dir_ / "Cubic.Eph"), ReadWholeFile(numericDir / "Cubic.Eph")) << what;

    // The same zone's day is up to date until its own midnight.
    const ProcessResult again = Run(c.ut);
    EXPECT_EQ(again.out, "Cubic is up-to-date\n") << what;
  }
}

// Without TABLE.LBR: the first block's separator and inner bodies, then the
// fatal line, status 2, and nothing written; an old file stays as it was.
TEST_F(CubiprepRun, MissingTableStopsWithStatus2) {
  PutSite("5\n");
  for (bool with_old : {false, true}) {
    const char *what = with_old ? "with an old Cubic.Eph" : "without Cubic.Eph";
    const std::string old = OldFile(5, 30, 1993);
    if (with_old) WriteWholeFile(dir_ / "Cubic.Eph", old);
    const ProcessResult r = Run("1993-05-31 12:00:00");
    EXPECT_EQ(r.status, 2) << what;
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 9u) << what << "\n" << r.out;
    EXPECT_EQ(lines[0], "Time Zone: 5.000000");
    EXPECT_EQ(lines[1], "Preparing Cubic");
    EXPECT_EQ(lines[2], kSeparator);
    for (int n = 0; n < 5; ++n)
      EXPECT_GE(ParseBodyLine(lines[3 + n], kLabels[n]), 0)
          << what << ": \"" << lines[3 + n] << "\"";
    EXPECT_EQ(lines[8], kFatalLine) << what;
    if (with_old) {
      EXPECT_EQ(ReadWholeFile(dir_ / "Cubic.Eph"), old) << what;
      EXPECT_EQ(ListDir(dir_.path()),
                (std::vector<std::string>{"Cubic.Eph", "Velorin.Dat"}));
    } else {
      EXPECT_EQ(ListDir(dir_.path()), std::vector<std::string>{"Velorin.Dat"});
    }
  }
}

// A TABLE.LBR too short for the date (here its first ten blocks only,
// 1600 to 1649) ends the run the same way, with the old file kept.
TEST_F(CubiprepRun, ShortTableStopsWithStatus2) {
  const std::string table = ReadWholeFile(kTable);
  ASSERT_GE(table.size(), 3360u);
  WriteWholeFile(dir_ / "TABLE.LBR", table.substr(0, 3360));
  const std::string old = OldFile(5, 30, 1993);
  WriteWholeFile(dir_ / "Cubic.Eph", old);
  const ProcessResult r = Run("1993-05-31 12:00:00");
  EXPECT_EQ(r.status, 2);
  const auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 8u) << r.out;
  EXPECT_EQ(lines[0], "Preparing Cubic");
  EXPECT_EQ(lines[7].rfind("** FATAL ERROR", 0), 0u) << lines[7];
  EXPECT_EQ(ReadWholeFile(dir_ / "Cubic.Eph"), old);
  EXPECT_EQ(ListDir(dir_.path()),
            (std::vector<std::string>{"Cubic.Eph", "TABLE.LBR"}));
}

// Cubic.Eph cannot be written: one line on standard error naming the file
// and the reason, status 1, no "Cubic ready", the old file as it was and no
// temporary file left. As root permission bits stop nothing, so the
// failures are a file-size limit of 0 bytes (the write fails with EFBIG,
// as on a full disk) and a non-empty directory named Cubic.Eph (no rename
// can replace it).
TEST_F(CubiprepRun, WriteFailureKeepsTheOldFile) {
  PutTable();
  {
    SCOPED_TRACE("file-size limit 0");
    const std::string old = OldFile(5, 30, 1993);
    WriteWholeFile(dir_ / "Cubic.Eph", old);
    const ProcessResult r = Run("1993-05-31 12:00:00", 0);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, kNoSiteNotice + std::string("cubiprep: cannot write Cubic.Eph: ") +
                         std::strerror(EFBIG) + "\n");
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 45u) << r.out;
    EXPECT_GE(ParseBodyLine(lines.back(), "Plu"), 0) << lines.back();
    EXPECT_EQ(ReadWholeFile(dir_ / "Cubic.Eph"), old);
    EXPECT_EQ(ListDir(dir_.path()),
              (std::vector<std::string>{"Cubic.Eph", "TABLE.LBR"}));
    std::filesystem::remove(dir_ / "Cubic.Eph");
  }
  {
    SCOPED_TRACE("directory in the file's place");
    ASSERT_EQ(mkdir((dir_ / "Cubic.Eph").c_str(), 0755), 0);
    WriteWholeFile(dir_ / "Cubic.Eph/keep", "keep");
    const ProcessResult r = Run("1993-05-31 12:00:00");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, kNoSiteNotice + std::string("cubiprep: cannot read Cubic.Eph: a directory, not a regular "
                                 "file\ncubiprep: cannot write Cubic.Eph: ") +
                         std::strerror(EISDIR) + "\n");
    EXPECT_EQ(Lines(r.out).size(), 45u);
    EXPECT_EQ(r.out.find("Cubic ready"), std::string::npos);
    EXPECT_EQ(ReadWholeFile(dir_ / "Cubic.Eph/keep"), "keep");
    EXPECT_EQ(ListDir(dir_.path()),
              (std::vector<std::string>{"Cubic.Eph", "TABLE.LBR"}));
  }
}

// --help and --version answer and end; an unknown argument, a typo of
// --precise above all, ends with status 2 and the usage before any work.
TEST_F(CubiprepRun, Arguments) {
  PutTable();
  const std::vector<std::string> only_table{"TABLE.LBR"};
  {
    RunOptions o;
    o.dir = dir_.path();
    o.args = {"--help"};
    const ProcessResult r = RunProgram(kBinary, o);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("Usage: cubiprep", 0), 0u) << r.out;
    EXPECT_EQ(ListDir(dir_.path()), only_table);
  }
  {
    RunOptions o;
    o.dir = dir_.path();
    o.args = {"--version"};
    const ProcessResult r = RunProgram(kBinary, o);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::string("cubiprep ") + CUBIPREP_VERSION + "\n");
    EXPECT_EQ(ListDir(dir_.path()), only_table);
  }
  const struct {
    std::vector<std::string> args;
    const char *named;
  } unknown[] = {
      {{"--precice"}, "--precice"},
      {{"--precise=yes"}, "--precise=yes"},
      {{"--precise", "Cubic.Eph"}, "Cubic.Eph"},
      {{"extra", "--version"}, "extra"},
      {{"-x"}, "-x"},
  };
  for (const auto &c : unknown) {
    RunOptions o;
    o.dir = dir_.path();
    o.fake_time = "1993-05-31 12:00:00";
    o.args = c.args;
    const ProcessResult r = RunProgram(kBinary, o);
    EXPECT_EQ(r.status, 2) << c.named;
    EXPECT_EQ(r.out, "") << c.named;
    EXPECT_EQ(r.err.rfind(std::string("cubiprep: unknown argument '") + c.named + "'\nUsage: cubiprep", 0), 0u)
        << r.err;
    EXPECT_EQ(ListDir(dir_.path()), only_table) << c.named;
  }
}

} // namespace
