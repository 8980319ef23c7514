// The clock engine: one tick's arithmetic, the body-update counter, the
// start-up notices and the wheel's geometry. Runs on the headless backend.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "temp_dir.h"
#include "fixed_clock.h"
#include "pmbackend.h"
#include "theories.h"
#include "velorin_uf.h"

namespace {

using test_support::At;
using test_support::FixedClock;
using test_support::fixedNow;

// A temporary working directory for the engine's files.
class EngineDir : public ::testing::Test {
protected:
  test_support::WorkingTempDir dir;
  void SetUp() override {
    UfSetClockSource(FixedClock);
    // No installed TABLE.LBR: the clock cannot make a day's file here.
    SetOuterTableDirectory((dir / "no-table").c_str());
    PlanetCounter = 0;
  }
  void TearDown() override {
    SetOuterTableDirectory(nullptr);
    UfSetClockSource(nullptr);
  }
  void Write(const char *name, const std::string &bytes) {
    std::FILE *f = std::fopen(name, "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  // A Cubic.Eph stamped with the date whose every body moves linearly:
  // longitude = rate * t + start (radians, t in days).
  void WriteLinearCubics(const DATETIME &d, double start, double rate) {
    CubicRecord rec{};
    rec.Month = d.month;
    rec.Day = d.day;
    rec.Year = static_cast<int16_t>(d.year);
    for (auto &c : rec.Coef) c[2] = rate, c[3] = start;
    unsigned char bytes[kCubicRecordSize];
    SerializeCubicRecord(&rec, bytes);
    Write("Cubic.Eph", std::string(reinterpret_cast<char *>(bytes), sizeof bytes));
  }
  std::string InitCapturingNotices() {
    testing::internal::CaptureStderr();
    UfInitVelorin();
    return testing::internal::GetCapturedStderr();
  }
};

TEST_F(EngineDir, UniversalTimeAndDayFraction) {
  struct Case {
    const char *site;
    int h, m, s;
    double u, t;
  } cases[] = {
      {"4\n71W14\n42N23\n", 22, 30, 0, 26.5, 22.5 / 24.0},
      {"-1\n71W14\n42N23\n", 0, 30, 0, -0.5, 0.5 / 24.0},
      {"0\n0W0\n0N0\n", 23, 59, 59, 23.0 + 59 / 60.0 + 59 / 3600.0, 86399.0 / 86400.0},
  };
  for (const auto &c : cases) {
    Write("Velorin.Dat", c.site);
    fixedNow = At(2000, 1, 1, c.h, c.m, c.s, static_cast<int>(std::lround(
                                                  std::strtod(c.site, nullptr) * 60)));
    WriteLinearCubics(fixedNow, 0.0, 1.0); // longitude = t radians
    UfInitVelorin();
    ClockTexts texts;
    const SiteNow at = UfSiteNowOfSystem(fixedNow);
    UfComputeClock(&at, true, &texts);
    EXPECT_NEAR(timeData.JD, MeeusJD(2000, 1, 1, c.u), 1e-9) << c.site;
    // The Sun's position is t radians in whole arc-seconds.
    EXPECT_EQ(LONG{chartPositions.BodyPos[kSun]}, ArcSecPos(c.t)) << c.site;
    EXPECT_STREQ(texts.bodies[kSun], ZodStr(c.t)) << c.site;
  }
}

TEST_F(EngineDir, BodiesOnFirstSecondAndThirtySecondCall) {
  // The first call shows the bodies of the start; then the cadence of
  // every thirtieth call from the second.
  // A window that counts the wheel's repaint requests.
  ASSERT_TRUE(PmSelectBackend(PM_BACKEND_HEADLESS));
  const HAB hab = WinInitialize(0);
  ASSERT_NE(hab, 0u);
  const HMQ hmq = WinCreateMsgQueue(hab, 0);
  static int invalidations;
  invalidations = 0;
  WinRegisterClass(hab, "Counter", [](HWND h, ULONG msg, MPARAM a, MPARAM b) -> MRESULT {
    if (msg == UM_INVALIDATE) ++invalidations;
    return WinDefWindowProc(h, msg, a, b);
  }, 0, 16);
  const HWND wheel = WinCreateWindow(HWND_OBJECT, "Counter", "", 0, 0, 0, 10, 10, 0, HWND_TOP, 1,
                                     nullptr, nullptr);
  ASSERT_NE(wheel, 0u);
  UfSetWheelWindow(wheel);
  fixedNow = At(2000, 1, 1, 12, 0, 0, 240);
  UfInitVelorin();
  GPFPARMS gp{};
  gp.hwnd = wheel;
  gp.hab = hab;
  std::string updates;
  for (int call = 1; call <= 35; ++call) {
    const int before = invalidations;
    UfUpdateClock(&gp);
    QMSG q;
    while (WinGetMsg(hab, &q, 0, 0, 0)) WinDispatchMsg(hab, &q);
    if (invalidations != before) updates += std::to_string(call) + " ";
  }
  EXPECT_EQ(updates, "1 2 32 ");
  UfSetWheelWindow(0);
  WinDestroyWindow(wheel);
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
}

TEST_F(EngineDir, MissingEphemerisShowsZeroAries) {
  fixedNow = At(2000, 1, 1, 12, 0, 0, 240);
  const std::string notices = InitCapturingNotices();
  EXPECT_NE(notices.find("Cubic.Eph not found"), std::string::npos) << notices;
  EXPECT_NE(notices.find("run cubiprep"), std::string::npos) << notices;
  ClockTexts texts;
  const SiteNow at = UfSiteNowOfSystem(fixedNow);
  UfComputeClock(&at, true, &texts);
  for (int i = 0; i < kBodyCount; ++i) {
    EXPECT_STREQ(texts.bodies[i], " 0Ar00.0'") << "body " << i;
    EXPECT_EQ(LONG{chartPositions.BodyPos[i]}, 0) << "body " << i;
  }
}

TEST_F(EngineDir, StartUpNoticesOneLineEach) {
  struct Case {
    const char *name;
    const char *site;       // nullptr: no site file
    const char *cubic;      // "today", "yesterday", "short", "none"
    int minutesWest;        // the system's offset
    const char *wanted;     // a phrase of the notice, nullptr: no notice at all
    HouseSystem houses = kSemiArc;
  } cases[] = {
      {"all well", "5\n71W14\n42N23\n", "today", 300, nullptr},
      {"no site file: zone 4", nullptr, "today", 240,
       "Velorin.Dat not found: the default site is used: time zone 4, longitude 71W14, "
       "latitude 42N23."},
      {"named zone on a system at another offset", "America/New_York\n71W14\n42N23\n", "today",
       0, nullptr},
      {"short ephemeris", "5\n71W14\n42N23\n", "short", 300, "not a complete ephemeris"},
      {"another day", "5\n71W14\n42N23\n", "yesterday", 300, "not today"},
      {"daylight saving time", "5\n71W14\n42N23\n", "today", 240, "differs from the system"},
      {"polar site", "5\n71W14\n70N0\n", "today", 300, "polar circle"},
      {"southern polar site", "5\n71W14\n67S0\n", "today", 300, "polar circle"},
      {"polar site, koch", "5\n71W14\n70N0\n", "today", 300, "koch cusps", kKoch},
      {"polar site, topocentric", "5\n71W14\n70N0\n", "today", 300, nullptr, kTopocentric},
      {"polar site, whole signs", "5\n71W14\n67S0\n", "today", 300, nullptr, kWholeSign},
  };
  for (const auto &c : cases) {
    std::filesystem::remove("Velorin.Dat");
    std::filesystem::remove("Cubic.Eph");
    if (c.site) Write("Velorin.Dat", c.site);
    fixedNow = At(2026, 3, 1, 9, 0, 0, c.minutesWest);
    const std::string cubic = c.cubic;
    if (cubic == "today") WriteLinearCubics(fixedNow, 1.0, 0.01);
    if (cubic == "yesterday") WriteLinearCubics(At(2026, 2, 28, 0, 0, 0), 1.0, 0.01);
    if (cubic == "short") Write("Cubic.Eph", std::string(100, '\0'));
    clockMode.houses = c.houses;
    const std::string notices = InitCapturingNotices();
    clockMode.houses = kSemiArc;
    if (!c.wanted) {
      EXPECT_EQ(notices, "") << c.name;
      continue;
    }
    EXPECT_NE(notices.find(c.wanted), std::string::npos) << c.name << ": " << notices;
    EXPECT_EQ(std::count(notices.begin(), notices.end(), '\n'), 1) << c.name << ": " << notices;
  }
}

// A named zone on a system whose own zone is UTC, against the same moments
// with numeric zones (offsets from Python's zoneinfo). The clock text and
// the angles are those of the offset at the moment; the bodies are those
// of the offset of the local midnight that began the day, at the time
// elapsed since it, which keeps them continuous across a clock change.
TEST_F(EngineDir, NamedZoneMatchesNumericOffsets) {
  struct Case {
    const char *zone;
    int ut[5];       // y m d h mi, Universal Time (the system's clock)
    int local[5];    // the zone's clock then
    int west;        // hours of the moment
    int westAtStart; // hours of the local midnight
  } cases[] = {
      {"America/New_York", {2026, 3, 8, 6, 59}, {2026, 3, 8, 1, 59}, 5, 5},
      {"America/New_York", {2026, 3, 8, 7, 1}, {2026, 3, 8, 3, 1}, 4, 5},
      {"America/New_York", {2026, 3, 8, 20, 0}, {2026, 3, 8, 16, 0}, 4, 5},
      {"America/New_York", {2026, 11, 1, 5, 59}, {2026, 11, 1, 1, 59}, 4, 4},
      {"America/New_York", {2026, 11, 1, 6, 1}, {2026, 11, 1, 1, 1}, 5, 4},
      {"America/New_York", {2026, 11, 1, 23, 0}, {2026, 11, 1, 18, 0}, 5, 4},
      {"Australia/Sydney", {2026, 4, 4, 15, 59}, {2026, 4, 5, 2, 59}, -11, -11},
      {"Australia/Sydney", {2026, 4, 4, 16, 1}, {2026, 4, 5, 2, 1}, -10, -11},
      {"Australia/Sydney", {2026, 4, 5, 10, 0}, {2026, 4, 5, 20, 0}, -10, -11},
      {"Australia/Sydney", {2026, 10, 3, 15, 59}, {2026, 10, 4, 1, 59}, -10, -10},
      {"Australia/Sydney", {2026, 10, 3, 16, 1}, {2026, 10, 4, 3, 1}, -11, -10},
      {"Australia/Sydney", {2026, 10, 4, 11, 0}, {2026, 10, 4, 22, 0}, -11, -10},
  };
  const auto compute = [&](const std::string &zoneItem, const DATETIME &system) {
    Write("Velorin.Dat", zoneItem + "\n71W14\n42N23\n");
    fixedNow = system;
    testing::internal::CaptureStderr();
    UfInitVelorin();
    testing::internal::GetCapturedStderr();
    const SiteNow now = UfSiteNow();
    ClockTexts texts;
    UfComputeClock(&now, true, &texts);
    return std::make_pair(now.local, texts);
  };
  for (const auto &c : cases) {
    const std::string what = std::string(c.zone) + " at UT " + std::to_string(c.ut[1]) + "-" +
                             std::to_string(c.ut[2]) + " " + std::to_string(c.ut[3]) + ":" +
                             std::to_string(c.ut[4]);
    const DATETIME local = At(c.local[0], c.local[1], c.local[2], c.local[3], c.local[4], 0);
    // Bodies that move a radian a day: an hour shows as 2.5 degrees.
    WriteLinearCubics(local, 1.0, 1.0);
    const auto [now, named] =
        compute(c.zone, At(c.ut[0], c.ut[1], c.ut[2], c.ut[3], c.ut[4], 0, 0));
    EXPECT_EQ(now.year * 10000 + now.month * 100 + now.day,
              c.local[0] * 10000 + c.local[1] * 100 + c.local[2]) << what;
    EXPECT_EQ(now.hours * 60 + now.minutes, c.local[3] * 60 + c.local[4]) << what;

    // The same moment with the offset of the moment, on a system in it.
    DATETIME atMoment = local;
    atMoment.timezone = static_cast<SHORT>(c.west * 60);
    const auto numeric = compute(std::to_string(c.west), atMoment).second;
    EXPECT_STREQ(named.clock, numeric.clock) << what;
    EXPECT_STREQ(named.sidTime, numeric.sidTime) << what;
    EXPECT_STREQ(named.mc, numeric.mc) << what;
    EXPECT_STREQ(named.asc, numeric.asc) << what;
    EXPECT_STREQ(named.cusp11, numeric.cusp11) << what;

    // The same moment with the offset of the day's midnight: the clock
    // that the day's cubics were made for.
    const int shift = c.westAtStart - c.west; // hours the midnight clock is behind
    DATETIME atStart = At(c.local[0], c.local[1], c.local[2], c.local[3] - shift, c.local[4], 0,
                          c.westAtStart * 60);
    const auto day = compute(std::to_string(c.westAtStart), atStart).second;
    for (int i = 0; i < kBodyCount; ++i) EXPECT_STREQ(named.bodies[i], day.bodies[i]) << what;
    EXPECT_STREQ(named.sidTime, day.sidTime) << what;
  }
}

// Zones whose offset is not whole minutes: at one instant and longitude
// the sidereal time and the Midheaven are those of UTC, to the
// milliarcsecond, and the clock shows the zone's own time to the second.
// Offsets from Python's zoneinfo over the same database.
TEST_F(EngineDir, ZoneOffsetsInSecondsKeepTheSiderealTime) {
  struct Case {
    const char *zone;
    int ut[6];          // the instant, UT
    const char *clock;  // the zone's clock then
  } cases[] = {
      {"Europe/Amsterdam", {1937, 6, 1, 12, 0, 0}, " 1:19:32PM"}, // +1:19:32
      {"Africa/Monrovia", {1970, 6, 1, 12, 0, 0}, "11:15:30AM"},  // -0:44:30
      {"Asia/Kolkata", {1850, 6, 1, 12, 0, 0}, " 5:53:28PM"},     // local mean time +5:53:28
      {"America/New_York", {1850, 6, 1, 12, 0, 0}, " 7:03:58AM"}, // local mean time -4:56:02
  };
  const auto chart = [&](const std::string &zone) {
    Write("Velorin.Dat", zone + "\n4E54\n52N22\n");
    InitCapturingNotices();
    const SiteNow now = UfSiteNow();
    ClockTexts texts;
    UfComputeClock(&now, false, &texts);
    return std::make_pair(texts, terrData);
  };
  for (const auto &c : cases) {
    fixedNow = At(c.ut[0], c.ut[1], c.ut[2], c.ut[3], c.ut[4], c.ut[5], 0);
    const auto [zoneTexts, zoneTerr] = chart(c.zone);
    const auto [utcTexts, utcTerr] = chart("UTC");
    EXPECT_STREQ(zoneTexts.clock, c.clock) << c.zone;
    const double kMas = 1.0 / 3600000.0 / 57.29578; // radians
    EXPECT_NEAR(zoneTerr.Ramc, utcTerr.Ramc, kMas)
        << c.zone << ": " << (zoneTerr.Ramc - utcTerr.Ramc) * 57.29578 * 240.0 << " s of time off";
    EXPECT_NEAR(zoneTerr.Mc, utcTerr.Mc, kMas) << c.zone;
    EXPECT_STREQ(zoneTexts.mc, utcTexts.mc) << c.zone;
  }
}

TEST(UfWheel, RadiusAndCentre) {
  struct Case {
    LONG wMm, hMm, radius;
  } cases[] = {{300, 200, 95}, {90, 60, 40}, {0, 0, 40}, {200, 300, 95}, {91, 300, 40}};
  for (const auto &c : cases)
    EXPECT_EQ(UfWheelRadius(c.wMm, c.hMm), c.radius) << c.wMm << " x " << c.hMm;
  const POINTL centre = UfWheelCentre(401, 301);
  EXPECT_EQ(centre.x, 200);
  EXPECT_EQ(centre.y, 150);
}

} // namespace
