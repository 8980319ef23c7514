// The clock through two simulated days on the headless backend: the day of
// the spring change and the day of the autumn change of a real zone, each
// from the evening before past the next midnight, ten thousand ticks in
// all. The system clock runs about fifteen times faster than the timer.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <regex>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "pmbackend.h"
#include "velorin.h"
#include "velorin_uf.h"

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

std::string Text(ULONG id) {
  char buf[64] = "";
  WinQueryDlgItemText(hwndMainWindow, id, sizeof buf, buf);
  return buf;
}

TEST(LongRun, TwoDaysAcrossMidnightAndBothClockChanges) {
  setenv("TZ", "America/New_York", 1);
  tzset();
  char tmpl[] = "/tmp/longrun-XXXXXX";
  const std::filesystem::path dir = mkdtemp(tmpl), old = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  std::FILE *f = std::fopen("Velorin.Dat", "w");
  std::fputs("5\n71W14\n42N23\n", f);
  std::fclose(f);

  DosSetDateTimeSource(SimulatedClock);
  PlanetCounter = 0;
  ASSERT_TRUE(PmSelectBackend(PM_BACKEND_HEADLESS));
  testing::internal::CaptureStderr(); // the start-up notices
  ASSERT_EQ(VelorinStartup(), -1);
  testing::internal::GetCapturedStderr();

  const std::regex clock(R"(( [1-9]|1[0-2]):[0-5][0-9]:[0-5][0-9][AP]M)");
  const std::regex sidTime(R"(( [0-9]|1[0-9]|2[0-3])\.[0-9]{6}|[0-9]\.[0-9]{6})");
  const std::regex zodiac(R"(( [0-9]|[12][0-9])(Ar|Ta|Ge|Cn|Le|Vi|Li|Sc|Sg|Cp|Aq|Pi)[0-5][0-9]\.[0-9]')");
  const ULONG zodiacItems[] = {10019, 10020, 10030, 10034, 10035, 10036, 10049, 10058};

  // 22:00 local on the evening before each change, 5000 ticks of 17 s.
  const struct tm starts[] = {{0, 0, 22, 7, 2, 126, 0, 0, -1, 0, nullptr},
                              {0, 0, 22, 31, 9, 126, 0, 0, -1, 0, nullptr}};
  long kibAfterWarmUp = 0;
  int ticks = 0, bodyUpdates = 0, midnights = 0, badTexts = 0;
  for (struct tm start : starts) {
    simulated = mktime(&start);
    int lastHour = 22;
    for (int i = 0; i < 5000; ++i, ++ticks) {
      simulated += 17;
      const BYTE counterBefore = PlanetCounter;
      const std::string sunBefore = Text(10049);
      PmHeadlessAdvance(4000);
      QMSG q;
      while (WinGetMsg(habMainTask, &q, 0, 0, 0)) WinDispatchMsg(habMainTask, &q);
      ASSERT_EQ(PlanetCounter, (counterBefore + 1) % 30) << "tick " << ticks;
      if (counterBefore == 1) {
        ++bodyUpdates;
      } else {
        EXPECT_EQ(Text(10049), sunBefore) << "bodies off their period, tick " << ticks;
      }
      DATETIME now;
      SimulatedClock(&now);
      if (now.hours < lastHour) ++midnights;
      lastHour = now.hours;
      bool ok = std::regex_match(Text(10005), clock) && std::regex_match(Text(10017), sidTime);
      for (ULONG id : zodiacItems) ok = ok && std::regex_match(Text(id), zodiac);
      if (!ok && badTexts++ < 5)
        ADD_FAILURE() << "tick " << ticks << ": '" << Text(10005) << "' '" << Text(10017)
                      << "' '" << Text(10019) << "' '" << Text(10049) << "'";
      if (ticks == 200) kibAfterWarmUp = ResidentKiB();
    }
  }
  const long kibAtEnd = ResidentKiB();
  std::printf("%d ticks, %d body updates, %d midnights; resident %ld KiB after warm-up, %ld KiB "
              "at the end\n", ticks, bodyUpdates, midnights, kibAfterWarmUp, kibAtEnd);
  EXPECT_EQ(ticks, 10000);
  EXPECT_EQ(bodyUpdates, 10000 / 30 + 1); // calls 2, 32, ... of 10001
  EXPECT_EQ(midnights, 2);
  EXPECT_EQ(badTexts, 0);
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer keeps freed memory in quarantine: the resident size
  // says nothing there, and LeakSanitizer checks the leaks instead.
  (void)kibAtEnd;
#else
  EXPECT_LT(kibAtEnd - kibAfterWarmUp, 1024) << "memory grew over the run";
#endif

  VelorinShutdown();
  DosSetDateTimeSource(nullptr);
  std::filesystem::current_path(old);
  std::filesystem::remove_all(dir);
}

} // namespace
