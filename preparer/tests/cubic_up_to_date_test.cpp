// The preparer's test whether Cubic.Eph already carries today's date.
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>

#include <gtest/gtest.h>

#include "preparer.h"
#include "process_run.h"

namespace {

// Bytes of a file stamped 1993-05-31 (05 1F C9 07), cut or padded to size.
std::string StampedFile(std::size_t size, unsigned char month,
                        unsigned char day, int year) {
  std::string bytes(size, '\0');
  const unsigned char stamp[4] = {month, day,
                                  static_cast<unsigned char>(year & 0xFF),
                                  static_cast<unsigned char>(year >> 8)};
  std::memcpy(bytes.data(), stamp, size < 4 ? size : 4);
  return bytes;
}

TEST(CubicFileIsCurrent, StampAndSizeTable) {
  struct Case {
    const char *what;
    long size; // -1: no file
    unsigned char month, day;
    int year;
    short want;
  } cases[] = {
      {"today, complete", 324, 5, 31, 1993, 1},
      {"no file", -1, 5, 31, 1993, 0},
      {"same day and month, last year", 324, 5, 31, 1992, 0},
      {"yesterday", 324, 5, 30, 1993, 0},
      {"next month", 324, 6, 31, 1993, 0},
      {"empty file", 0, 0, 0, 0, 0},
      {"three bytes", 3, 5, 31, 1993, 0},
      {"stamp only", 4, 5, 31, 1993, 0},
      {"one byte short", 323, 5, 31, 1993, 0},
      {"one byte long", 325, 5, 31, 1993, 0},
  };
  for (const auto &c : cases) {
    TempDir dir;
    const std::string path = dir / "Cubic.Eph";
    if (c.size >= 0)
      WriteWholeFile(path, StampedFile(static_cast<std::size_t>(c.size),
                                       c.month, c.day, c.year));
    EXPECT_EQ(CubicFileIsCurrent(path.c_str(), 5, 31, 1993), c.want) << c.what;
  }
}

// Today's stamp on a record with a coefficient that is no number is not
// up to date, so the next run repairs the file instead of keeping it.
TEST(CubicFileIsCurrent, NonFiniteCoefficientIsNotCurrent) {
  TempDir dir;
  const std::string path = dir / "Cubic.Eph";
  std::string bytes = StampedFile(324, 5, 31, 1993);
  bytes[4 + 32 * 1 + 8 * 3 + 6] = '\xF8'; // Moon's D: 7FF8000000000000, a NaN
  bytes[4 + 32 * 1 + 8 * 3 + 7] = '\x7F';
  WriteWholeFile(path, bytes);
  EXPECT_EQ(CubicFileIsCurrent(path.c_str(), 5, 31, 1993), 0);
}

// Times to the nanosecond decide, the site's change time as much as its
// modification time (a copy sets the one back, not the other); equal times
// are not newer; without a site file any ephemeris is newer.
TEST(CubicNewerThanSite, TimesTable) {
  struct Case {
    const char *what;
    long cubicSec, cubicNsec;       // the ephemeris' modification time
    long siteSec, siteNsec;         // the site's modification time; -1: no site file
    long changeSec, changeNsec;     // the site's change time
    bool want;
  } cases[] = {
      {"site edited a second later", 1000, 0, 1001, 0, 1001, 0, false},
      {"site edited a nanosecond later", 1000, 5, 1000, 6, 1000, 6, false},
      {"same instant", 1000, 5, 1000, 5, 1000, 5, false},
      {"ephemeris made after the site", 1001, 0, 1000, 999999999, 1000, 999999999, true},
      {"site copied later with its old time", 1000, 0, 900, 0, 1100, 0, false},
      {"site changed at the ephemeris' instant", 1000, 7, 900, 0, 1000, 7, false},
      {"no site file", 1000, 0, -1, 0, 0, 0, true},
  };
  for (const auto &c : cases) {
    TempDir dir;
    const std::string cubic = dir / "Cubic.Eph";
    WriteWholeFile(cubic, "x");
    const timespec t[2] = {{c.cubicSec, c.cubicNsec}, {c.cubicSec, c.cubicNsec}};
    ASSERT_EQ(utimensat(AT_FDCWD, cubic.c_str(), t, 0), 0);
    FileIdentity site;
    if (c.siteSec >= 0) {
      site.exists = true;
      site.mtimeSec = c.siteSec;
      site.mtimeNsec = c.siteNsec;
      site.ctimeSec = c.changeSec;
      site.ctimeNsec = c.changeNsec;
    }
    EXPECT_EQ(CubicNewerThanSite(cubic.c_str(), site), c.want) << c.what;
  }
}

} // namespace
