// The clock through two simulated days on the headless backend: the day of
// the spring change and the day of the autumn change of a real zone, each
// from the evening before past the next midnight and the change, ten
// thousand ticks in all, with the ephemeris the clock prepares itself. The
// system clock runs about fifteen times faster than the timer.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <regex>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "temp_dir.h"
#include "pmbackend.h"
#include "velorin.h"
#include "velorin_uf.h"
#include "win_probe.h"

namespace {

time_t simulated; // seconds since the epoch

// Local date and time of the simulated clock in the process's zone.
void SimulatedClock(DATETIME *dt) {
  struct tm t;
  localtime_r(&simulated, &t);
  *dt = DATETIME{};
  dt->hours = static_cast<BYTE>(t.tm_hour);
  dt->minutes = static_cast<BYTE>(t.tm_min);
  dt->seconds = static_cast<BYTE>(t.tm_sec);
  dt->day = static_cast<BYTE>(t.tm_mday);
  dt->month = static_cast<BYTE>(t.tm_mon + 1);
  dt->year = static_cast<USHORT>(t.tm_year + 1900);
  dt->timezone = static_cast<SHORT>(-t.tm_gmtoff / 60);
}

long ResidentKiB() {
  std::FILE *f = std::fopen("/proc/self/status", "r");
  char line[256];
  long kib = -1;
  while (f && std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "VmRSS: %ld", &kib) == 1) break;
  if (f) std::fclose(f);
  return kib;
}

std::string Text(ULONG id) { return wintest::ItemText(hwndMainWindow, id); }

// Sidereal time of the text, hours.
double Hours(const std::string &text) { return std::strtod(text.c_str(), nullptr); }

// Local seconds since midnight of the clock text "hh:mm:ssAM".
int ClockSeconds(const std::string &text) {
  int h = 0, m = 0, sec = 0;
  char letter = 'A';
  std::sscanf(text.c_str(), "%d:%d:%d%c", &h, &m, &sec, &letter);
  return ((h % 12) + (letter == 'P' ? 12 : 0)) * 3600 + m * 60 + sec;
}

TEST(LongRun, TwoDaysAcrossMidnightAndBothClockChanges) {
  setenv("TZ", "America/New_York", 1);
  tzset();
  const test_support::WorkingTempDir dir;
  std::FILE *f = std::fopen("Velorin.Dat", "w");
  std::fputs("5\n71W14\n42N23\n", f);
  std::fclose(f);
  // The clock prepares each day's Cubic.Eph itself from the table.
  std::filesystem::copy_file(VELORIN_TABLE_LBR, dir / "TABLE.LBR");

  UfSetClockSource(SimulatedClock);
  PlanetCounter = 0;
  ASSERT_TRUE(PmSelectBackend(PM_BACKEND_HEADLESS));
  const std::regex clock(R"(( [1-9]|1[0-2]):[0-5][0-9]:[0-5][0-9][AP]M)");
  const std::regex sidTime(R"(( [0-9]|1[0-9]|2[0-3])\.[0-9]{6}|[0-9]\.[0-9]{6})");
  const std::regex zodiac(R"(( [0-9]|[12][0-9])(Ar|Ta|Ge|Cn|Le|Vi|Li|Sc|Sg|Cp|Aq|Pi)[0-5][0-9]\.[0-9]')");
  const ULONG zodiacItems[] = {kItemMc,     kItemAsc,       kItemCusp11,         kItemCusp12,
                               kItemCusp2,  kItemCusp3,     kItemFirstBody,      kItemFirstBody + 9};
  // Sidereal hours per hour of mean solar time, and over one tick of 17 s.
  const double kSiderealRate = 1.00273790935;
  const double kStep = 17.0 * kSiderealRate / 3600.0;

  // 22:00 local on the evening before each change (8 March and 1 November
  // 2026), 5000 ticks of 17 s: past midnight and past the change at 2:00.
  // The site keeps its fixed zone (5 h): when the local clock springs
  // forward an hour, the sidereal time steps an hour's worth with it, and
  // back in the autumn.
  struct Day {
    struct tm start;
    int clockJump; // s, at the change
  };
  const Day days[] = {{{0, 0, 22, 7, 2, 126, 0, 0, -1, 0, nullptr}, 3600},
                      {{0, 0, 22, 31, 9, 126, 0, 0, -1, 0, nullptr}, -3600}};
  long kibAfterWarmUp = 0;
  int ticks = 0, badTexts = 0;
  for (const Day &day : days) {
    struct tm start = day.start;
    simulated = mktime(&start);
    PlanetCounter = 0;
    testing::internal::CaptureStderr(); // the start-up notices
    ASSERT_EQ(VelorinStartup(), -1);
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(std::filesystem::exists("Cubic.Eph")) << "the clock prepared the day's file";
    const std::string sunAtStart = Text(kItemFirstBody);
    std::string lastClock = Text(kItemClock), lastSid = Text(kItemSidTime);
    int changes = 0, midnights = 0;
    for (int i = 0; i < 5000; ++i, ++ticks) {
      simulated += 17;
      const BYTE counterBefore = PlanetCounter;
      const std::string sunBefore = Text(kItemFirstBody);
      PmHeadlessAdvance(4000);
      QMSG q;
      while (WinGetMsg(habMainTask, &q, 0, 0, 0)) WinDispatchMsg(habMainTask, &q);
      ASSERT_EQ(PlanetCounter, (counterBefore + 1) % 30) << "tick " << ticks;
      const std::string clockText = Text(kItemClock), sid = Text(kItemSidTime);
      // The bodies move every 30th tick, and at once on a new date.
      const bool midnight = ClockSeconds(clockText) < ClockSeconds(lastClock) - 43200;
      midnights += midnight;
      if (counterBefore != 1 && !midnight) {
        EXPECT_EQ(Text(kItemFirstBody), sunBefore) << "bodies off their period, tick " << ticks;
      }

      bool ok = std::regex_match(clockText, clock) && std::regex_match(sid, sidTime);
      for (ULONG id : zodiacItems) ok = ok && std::regex_match(Text(id), zodiac);
      if (!ok && badTexts++ < 5)
        ADD_FAILURE() << "tick " << ticks << ": '" << clockText << "' '" << sid << "' '"
                      << Text(kItemMc) << "' '" << Text(kItemFirstBody) << "'";

      // The local clock steps 17 s, or an hour more or less at the change;
      // sidereal time steps with it.
      const int clockStep = ((ClockSeconds(clockText) - ClockSeconds(lastClock)) % 86400 + 86400) % 86400;
      double sidStep = std::fmod(Hours(sid) - Hours(lastSid) + 48.0, 24.0);
      if (sidStep > 12.0) sidStep -= 24.0;
      if (clockStep == 17) {
        EXPECT_NEAR(sidStep, kStep, 2e-6) << "tick " << ticks << ": " << lastSid << " -> " << sid;
      } else {
        ++changes;
        EXPECT_EQ(clockStep, (17 + day.clockJump + 86400) % 86400)
            << "tick " << ticks << ": " << lastClock << " -> " << clockText;
        EXPECT_NEAR(sidStep, kStep + day.clockJump * kSiderealRate / 3600.0, 2e-6)
            << "tick " << ticks << ": " << lastSid << " -> " << sid;
      }
      lastClock = clockText;
      lastSid = sid;
      if (ticks == 200) kibAfterWarmUp = ResidentKiB();
    }
    EXPECT_EQ(changes, 1) << "one clock change in the day";
    EXPECT_EQ(midnights, 1);
    EXPECT_NE(Text(kItemFirstBody), sunAtStart) << "the Sun moved over the day";
    VelorinShutdown();
  }
  const long kibAtEnd = ResidentKiB();
  std::printf("resident %ld KiB after warm-up, %ld KiB at the end\n", kibAfterWarmUp, kibAtEnd);
  EXPECT_EQ(badTexts, 0);
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer keeps freed memory in quarantine: the resident size
  // says nothing there, and LeakSanitizer checks the leaks instead.
  (void)kibAtEnd;
#else
  EXPECT_LT(kibAtEnd - kibAfterWarmUp, 1024) << "memory grew over the run";
#endif

  UfSetClockSource(nullptr);
}

} // namespace
