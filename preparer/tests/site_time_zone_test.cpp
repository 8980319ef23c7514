// The time zone item of the site file, as the preparer reads it.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "preparer.h"
#include "process_run.h"

namespace {

// Runs ReadTimeZoneFile on a site file with the given text (nullptr: no
// file), starting from the default; returns the printed text.
std::string ReadWith(const char *text, double *tz, int *opened) {
  TempDir dir;
  const std::string path = dir / "Velorin.Dat";
  if (text != nullptr) WriteWholeFile(path, text);
  char *buf = nullptr;
  std::size_t len = 0;
  std::FILE *out = open_memstream(&buf, &len);
  *tz = kDefaultTimeZone;
  *opened = ReadTimeZoneFile(path.c_str(), tz, out);
  std::fclose(out);
  std::string printed(buf, len);
  std::free(buf);
  return printed;
}

TEST(ReadTimeZone, FirstItemTable) {
  struct Case {
    const char *text;
    double want;
    const char *line;
  } cases[] = {
      {"5\n71W14\n42N23\n", 5.0, "Time Zone: 5.000000\n"},
      {"  \t\n5.5 71W14 42N23", 5.5, "Time Zone: 5.500000\n"},
      {"-1\r\n0E0\r\n51N30\r\n", -1.0, "Time Zone: -1.000000\n"},
      {"+2.5e0", 2.5, "Time Zone: 2.500000\n"},
      {"0", 0.0, "Time Zone: 0.000000\n"},
      // No leading number: the default stays and is printed.
      {"", 4.0, "Time Zone: 4.000000\n"},
      {"W5\n", 4.0, "Time Zone: 4.000000\n"},
      // Numbers that are no usable time zone count as no number.
      {"nan\n71W14\n", 4.0, "Time Zone: 4.000000\n"},
      {"NAN(123)", 4.0, "Time Zone: 4.000000\n"},
      {"inf", 4.0, "Time Zone: 4.000000\n"},
      {"-Infinity", 4.0, "Time Zone: 4.000000\n"},
      {"1e999", 4.0, "Time Zone: 4.000000\n"},
      {"-1e999", 4.0, "Time Zone: 4.000000\n"},
      // Nor is a day or more: the theories would get another date, or for
      // 1e300 no finite time at all.
      {"23.75", 23.75, "Time Zone: 23.750000\n"},
      {"-23.75", -23.75, "Time Zone: -23.750000\n"},
      {"24", 4.0, "Time Zone: 4.000000\n"},
      {"-24", 4.0, "Time Zone: 4.000000\n"},
      {"100000", 4.0, "Time Zone: 4.000000\n"},
      {"1e300\n71W14\n", 4.0, "Time Zone: 4.000000\n"},
  };
  for (const auto &c : cases) {
    double tz;
    int opened;
    const std::string line = ReadWith(c.text, &tz, &opened);
    EXPECT_EQ(opened, 1) << "file \"" << c.text << "\"";
    EXPECT_EQ(tz, c.want) << "file \"" << c.text << "\"";
    EXPECT_EQ(line, c.line) << "file \"" << c.text << "\"";
  }
}

// Without a site file nothing is printed and the clock's default, 4 hours,
// stays.
TEST(ReadTimeZone, MissingFileIsSilent) {
  double tz;
  int opened;
  EXPECT_EQ(ReadWith(nullptr, &tz, &opened), "");
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(tz, 4.0);
}

} // namespace
