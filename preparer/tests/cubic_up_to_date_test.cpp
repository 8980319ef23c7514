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

// Modification times to the nanosecond decide; a missing file of either
// kind makes no ephemeris older than its site.
TEST(CubicOlderThanSite, ModificationTimesTable) {
  struct Case {
    const char *what;
    long cubicSec, cubicNsec, siteSec, siteNsec; // -1: no such file
    bool want;
  } cases[] = {
      {"site edited a second later", 1000, 0, 1001, 0, true},
      {"site edited a nanosecond later", 1000, 5, 1000, 6, true},
      {"same instant", 1000, 5, 1000, 5, false},
      {"ephemeris made after the site", 1001, 0, 1000, 999999999, false},
      {"no site file", 1000, 0, -1, 0, false},
      {"no ephemeris", -1, 0, 1000, 0, false},
  };
  for (const auto &c : cases) {
    TempDir dir;
    const std::string cubic = dir / "Cubic.Eph", site = dir / "Velorin.Dat";
    const auto put = [](const std::string &path, long sec, long nsec) {
      if (sec < 0) return;
      WriteWholeFile(path, "x");
      const timespec t[2] = {{sec, nsec}, {sec, nsec}};
      ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), t, 0), 0);
    };
    put(cubic, c.cubicSec, c.cubicNsec);
    put(site, c.siteSec, c.siteNsec);
    EXPECT_EQ(CubicOlderThanSite(cubic.c_str(), site.c_str()), c.want) << c.what;
  }
}

} // namespace
