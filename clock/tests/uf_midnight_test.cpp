// The clock engine across local midnights: the headless engine ticked over
// several days, with TABLE.LBR (the clock makes each day's Cubic.Eph, byte
// for byte what the real cubiprep writes on that date) and without it (the
// file it has, evaluated at its distance from its own date, frozen outside
// the span of its cubics, and one notice per situation).
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixed_clock.h"
#include "process_run.h"
#include "theories.h"
#include "velorin_uf.h"


namespace {

const std::string kTable = VELORIN_TABLE_LBR;
const std::string kCubiprep = CUBIPREP_BINARY;
const char kSite[] = "5\n71W14\n42N23\n";

using test_support::FixedClock;
using test_support::fixedNow;

// At the site's five hours west: no notice about the zone.
DATETIME At(int y, int mo, int d, int h, int mi, int s) {
  return test_support::At(y, mo, d, h, mi, s, 300);
}

class Midnight : public ::testing::Test {
protected:
  TempDir dir;
  std::filesystem::path old;
  void SetUp() override {
    old = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    UfSetClockSource(FixedClock);
    SetOuterTableDirectory((dir / "no-installed-table").c_str());
    PlanetCounter = 0;
    WriteWholeFile(dir / "Velorin.Dat", kSite);
  }
  void TearDown() override {
    SetOuterTableDirectory(nullptr);
    UfSetClockSource(nullptr);
    UfForgetEphemeris();
    std::filesystem::current_path(old);
  }
  // A Cubic.Eph stamped y-m-d whose every body moves linearly:
  // longitude = start + rate * t (radians, t in days from its midnight).
  void WriteLinear(int y, int m, int d, double start, double rate) {
    CubicRecord rec{};
    rec.Month = static_cast<std::uint8_t>(m);
    rec.Day = static_cast<std::uint8_t>(d);
    rec.Year = static_cast<std::int16_t>(y);
    for (auto &c : rec.Coef) c[2] = rate, c[3] = start;
    unsigned char bytes[kCubicRecordSize];
    SerializeCubicRecord(&rec, bytes);
    WriteWholeFile(dir / "Cubic.Eph", std::string(reinterpret_cast<char *>(bytes), sizeof bytes));
    // Written after the site, as another program would, a second later than
    // the last: within one tick of the file system's clock it would count as
    // not newer than the site.
    struct stat site{};
    ASSERT_EQ(stat((dir / "Velorin.Dat").c_str(), &site), 0);
    const timespec t[2] = {{0, UTIME_OMIT}, {site.st_ctim.tv_sec + ++written, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (dir / "Cubic.Eph").c_str(), t, 0), 0);
  }
  int written = 0; // Cubic.Eph files written by WriteLinear
  // One tick at the given moment; its notices are appended to notices.
  ClockTexts Tick(const DATETIME &now) {
    fixedNow = now;
    testing::internal::CaptureStderr();
    ClockTexts texts;
    const SiteNow at = UfSiteNowOfSystem(now);
    UfTick(&at, &texts);
    notices += testing::internal::GetCapturedStderr();
    return texts;
  }
  void Init(const DATETIME &now) {
    fixedNow = now;
    testing::internal::CaptureStderr();
    UfInitVelorin();
    notices += testing::internal::GetCapturedStderr();
  }
  // The Cubic.Eph the real cubiprep writes in a directory of its own with
  // the same site and table, at noon of the date in UTC.
  std::string CubiprepFile(const char *date) {
    TempDir other;
    WriteWholeFile(other / "Velorin.Dat", kSite);
    std::filesystem::copy_file(kTable, other / "TABLE.LBR");
    RunOptions o;
    o.dir = other.path();
    o.fake_time = std::string(date) + " 12:00:00";
    const ProcessResult r = RunProgram(kCubiprep, o);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    return ReadWholeFile(other / "Cubic.Eph");
  }
  std::string notices;
};

// Without TABLE.LBR the clock keeps the file of 2026-03-01 and evaluates it
// at its own date's distance: the next day from t = 1 to 2, then frozen at
// t = 2, the end of its span, never beyond. It says so once when the file
// is not the day's, once more when the bodies stop, and no more.
TEST_F(Midnight, WithoutTableTheOldFileAtItsDistanceThenFrozen) {
  constexpr double kStart = 1.0, kRate = 0.01; // radians, radians per day
  WriteLinear(2026, 3, 1, kStart, kRate);
  Init(At(2026, 3, 1, 23, 59, 56));
  EXPECT_EQ(notices, "") << "the day's file at start";
  Tick(At(2026, 3, 1, 23, 59, 56)); // the first call: no bodies yet

  struct Step {
    DATETIME now;
    bool bodiesAtOnce; // the tick of a new date updates the bodies itself
    double t;          // days since the file's midnight the bodies are for
    int notices;       // notice lines so far
  } steps[] = {
      {At(2026, 3, 2, 0, 0, 0), true, 1.0, 1},
      {At(2026, 3, 2, 0, 0, 4), false, 1.0, 1},
      {At(2026, 3, 2, 12, 0, 0), false, 1.5, 1},
      {At(2026, 3, 2, 23, 59, 56), false, 1.0 + 86396.0 / 86400.0, 1},
      {At(2026, 3, 3, 0, 0, 0), true, 2.0, 2},
      {At(2026, 3, 3, 18, 0, 0), false, 2.0, 2},
      {At(2026, 3, 4, 0, 0, 0), true, 2.0, 2},
      {At(2026, 3, 6, 6, 0, 0), true, 2.0, 2},
  };
  for (const Step &s : steps) {
    const ClockTexts tick = Tick(s.now);
    const std::string when = std::to_string(s.now.day) + " " + std::to_string(s.now.hours) +
                             ":" + std::to_string(s.now.minutes);
    EXPECT_EQ(tick.haveBodies, s.bodiesAtOnce) << when;
    ClockTexts texts;
    const SiteNow at = UfSiteNowOfSystem(s.now);
    UfComputeClock(&at, true, &texts);
    const double want = kStart + kRate * s.t;
    for (int i = 0; i < kBodyCount; ++i)
      EXPECT_EQ(LONG{chartPositions.BodyPos[i]}, ArcSecPos(want)) << when << " body " << i;
    EXPECT_EQ(std::count(notices.begin(), notices.end(), '\n'), s.notices) << when << notices;
  }
  const std::size_t second = notices.find('\n') + 1;
  const std::string first = notices.substr(0, second), then = notices.substr(second);
  for (const char *phrase : {"Cubic.Eph is for 2026-03-01, not today", "TABLE.LBR",
                             "until the end of 2026-03-02", "run cubiprep"})
    EXPECT_NE(first.find(phrase), std::string::npos) << phrase << ": " << first;
  for (const char *phrase : {"stand still", "run cubiprep"})
    EXPECT_NE(then.find(phrase), std::string::npos) << phrase << ": " << then;
  // The clock wrote nothing.
  EXPECT_EQ(ListDir(dir.path()), (std::vector<std::string>{"Cubic.Eph", "Velorin.Dat"}));
}

// With TABLE.LBR the clock makes every day's Cubic.Eph itself on the first
// tick of the date and shows its bodies on that tick: at start in place of
// a file of the day that is older than the site file, then at three
// midnights. Each file is the one the real cubiprep writes on that date.
TEST_F(Midnight, WithTableEachDayPreparedAsCubiprepDoes) {
  std::filesystem::copy_file(kTable, dir / "TABLE.LBR");
  WriteLinear(2026, 12, 30, 1.0, 0.01);
  struct stat site{};
  ASSERT_EQ(stat((dir / "Velorin.Dat").c_str(), &site), 0);
  const timespec before[2] = {site.st_mtim, {site.st_mtim.tv_sec - 60, site.st_mtim.tv_nsec}};
  ASSERT_EQ(utimensat(AT_FDCWD, (dir / "Cubic.Eph").c_str(), before, 0), 0);

  Init(At(2026, 12, 30, 23, 59, 52));
  EXPECT_EQ(ReadWholeFile(dir / "Cubic.Eph"), CubiprepFile("2026-12-30"))
      << "the file of the day older than the site, made again at start";
  Tick(At(2026, 12, 30, 23, 59, 52));
  Tick(At(2026, 12, 30, 23, 59, 56)); // the bodies' call
  const char *const days[] = {"2026-12-31", "2027-01-01", "2027-01-02"};
  const DATETIME midnights[] = {At(2026, 12, 31, 0, 0, 0), At(2027, 1, 1, 0, 0, 0),
                                At(2027, 1, 2, 0, 0, 0)};
  for (int k = 0; k < 3; ++k) {
    const ClockTexts tick = Tick(midnights[k]);
    EXPECT_TRUE(tick.haveBodies) << days[k];
    const std::string made = ReadWholeFile(dir / "Cubic.Eph");
    EXPECT_EQ(made, CubiprepFile(days[k])) << days[k];
    // At local midnight the bodies are the cubics' D, the theories' there.
    CubicRecord rec{};
    ParseCubicRecord(reinterpret_cast<const unsigned char *>(made.data()), &rec);
    for (int i = 0; i < kBodyCount; ++i)
      EXPECT_EQ(LONG{chartPositions.BodyPos[i]}, ArcSecPos(rec.Coef[i][3]))
          << days[k] << " body " << i;
    Tick(At(midnights[k].year, midnights[k].month, midnights[k].day, 12, 0, 0));
  }
  EXPECT_EQ(notices, "");
  EXPECT_EQ(ListDir(dir.path()),
            (std::vector<std::string>{"Cubic.Eph", "Cubic.Src", "TABLE.LBR", "Velorin.Dat"}));
}

// A Cubic.Eph that another program wrote is read, not made again: at the
// date change when it is already the new day's, and in the middle of a day
// when it is replaced, on the next tick, with the bodies at once.
TEST_F(Midnight, FileRewrittenByAnotherProgramIsReRead) {
  WriteLinear(2026, 3, 1, 1.0, 0.01);
  Init(At(2026, 3, 1, 23, 59, 0));
  Tick(At(2026, 3, 1, 23, 59, 0));
  WriteLinear(2026, 3, 2, 2.0, 0.01); // cubiprep run from a timer before midnight
  Tick(At(2026, 3, 1, 23, 59, 4));    // read at once, though not yet the day's
  const ClockTexts midnight = Tick(At(2026, 3, 2, 0, 0, 0));
  EXPECT_TRUE(midnight.haveBodies);
  EXPECT_EQ(LONG{chartPositions.BodyPos[kSun]}, ArcSecPos(2.0));
  EXPECT_FALSE(Tick(At(2026, 3, 2, 10, 0, 0)).haveBodies);
  WriteLinear(2026, 3, 2, 3.0, 0.01);
  const ClockTexts reread = Tick(At(2026, 3, 2, 10, 0, 4));
  EXPECT_TRUE(reread.haveBodies);
  EXPECT_EQ(LONG{chartPositions.BodyPos[kMoon]}, ArcSecPos(3.0 + 0.01 * 36004.0 / 86400.0));
  // The notice of the file read before midnight (not that day's) was the only one.
  EXPECT_EQ(std::count(notices.begin(), notices.end(), '\n'), 1) << notices;
}

// A numeric zone that the system's offset leaves (daylight saving time
// begins) is told once, again once when the site changes to another number
// that still differs, and not while they agree.
TEST_F(Midnight, TheZoneOffsetNoticeComesOnceForEachChange) {
  WriteLinear(2026, 3, 8, 1.0, 0.01);
  const auto offsetNotices = [&] {
    std::size_t n = 0;
    for (std::size_t at = 0; (at = notices.find("differs from the system's current offset", at)) !=
                             std::string::npos; ++at)
      ++n;
    return n;
  };
  DATETIME now = At(2026, 3, 8, 1, 0, 0); // five hours west: the site's 5
  Init(now);
  Tick(now);
  EXPECT_EQ(offsetNotices(), 0u) << notices;
  now.hours = 3, now.timezone = 240; // the system is four hours west now
  Tick(now);
  now.seconds = 4;
  Tick(now);
  EXPECT_EQ(offsetNotices(), 1u) << notices;
  WriteWholeFile(dir / "Velorin.Dat", "6\n71W14\n42N23\n");
  UfFollowSite();
  now.seconds = 12;
  Tick(now);
  Tick(now);
  EXPECT_EQ(offsetNotices(), 2u) << notices;
  WriteWholeFile(dir / "Velorin.Dat", "4\n71W14\n42N23\n"); // what the system says
  UfFollowSite();
  now.seconds = 16;
  Tick(now);
  EXPECT_EQ(offsetNotices(), 2u) << notices;
}

} // namespace
