// Site file syntax and conversion.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "site_file.h"

namespace {

// Checks the reading of a time zone, a longitude and a latitude, in that order, first from text in
// memory and then from files on disk. Each SiteRecord starts with these defaults, and an item that
// cannot be read leaves its default in place, which is how the tests tell "not read" from "read".
// ReadSiteInto does the same for the clock's own records, so InitTerr has to fill them beforehand.
// Angles come out in radians, with west and north positive.
constexpr double kDefTz = 4.0, kDefLon = 1.2432, kDefLat = 0.73972;
// Degrees per radian, rounded as the expected values need it. A longer constant would move them by
// nearly one part in a hundred million, far more than EXPECT_DOUBLE_EQ allows.
constexpr double kSiteDeg = 57.29578;

struct Case {
  const char *name;
  const char *text;
  double tz, lon, lat; // wanted; NAN means "the default"
};

// NAN compares unequal even to itself, so only isnan can recognise the marker.
double Or(double v, double def) { return std::isnan(v) ? def : v; }

TEST(SiteFile, ParsingTable) {
  // 71W14 is 71 + 14/60 = 71.2333 degrees, about 1.2433 radians, positive because it is west.
  const double W7114 = (14 / 60.0 + 71) / kSiteDeg;
  const double N4223 = (23 / 60.0 + 42) / kSiteDeg;
  // A refused zone costs only itself, but a longitude that fails leaves the latitude at its
  // default too. The letter E turns the whole angle, so 71E14 is -71.2333, while a minus sign
  // reaches the degrees alone: -71W14 is -71 + 14/60 = -70.7667.
  const Case cases[] = {
      {"example file", "5\n71W14\n42N23\n", 5.0, W7114, N4223},
      {"fractional zone", "5.5 71W14 42N23", 5.5, W7114, N4223},
      {"zone east of Greenwich", "-1\n71W14\n42N23", -1.0, W7114, N4223},
      {"east longitude", "0 71E14 42N23", 0.0, -W7114, N4223},
      {"lower-case e is west", "0 71e14 42N23", 0.0, W7114, N4223},
      {"south latitude", "0 151E13 33S52", 0.0, -(13 / 60.0 + 151) / kSiteDeg,
       -(52 / 60.0 + 33) / kSiteDeg},
      {"lower-case s is north", "0 0W0 33s52", 0.0, 0.0, (52 / 60.0 + 33) / kSiteDeg},
      {"minutes beyond 60 are added", "0 10W75 0N0", 0.0, 11.25 / kSiteDeg, 0.0},
      {"signs are not carried to minutes", "0 -71W14 0N0", 0.0, (14 / 60.0 - 71) / kSiteDeg, 0.0},
      {"blank before the minutes", "0 71W 14 42N 23", 0.0, W7114, N4223},
      {"CR-LF line ends", "5\r\n71W14\r\n42N23\r\n", 5.0, W7114, N4223},
      {"tabs and blank lines", "\t5\n\n\n  71W14\t\t42N23 trailing words", 5.0, W7114, N4223},
      {"exponent zone", "5e0 71W14 42N23", 5.0, W7114, N4223},
      {"empty file", "", NAN, NAN, NAN},
      {"only the time zone", "-3.5\n", -3.5, NAN, NAN},
      // A word is the zone item, known or not: the scan goes on after it.
      {"no leading number", "abc 71W14 42N23", NAN, W7114, N4223},
      {"nan zone", "nan 71W14 42N23", NAN, W7114, N4223},
      {"inf zone", "-inf 71W14 42N23", NAN, W7114, N4223},
      {"1e400 zone", "1e400 71W14 42N23", NAN, W7114, N4223},
      {"a day away is no zone", "24 71W14 42N23", NAN, W7114, N4223},
      {"just under a day", "-23.5 71W14 42N23", -23.5, W7114, N4223},
      {"longitude without minutes at the end", "5 71W", 5.0, NAN, NAN},
      // A blank between degrees and letter makes the blank the letter;
      // "W14" then leaves the minutes unread.
      {"blank between degrees and letter", "5 71 W14 42N23", 5.0, NAN, NAN},
      {"degrees too large for int", "5 99999999999W14 42N23", 5.0, NAN, NAN},
      // The stream goes on after a full item: the minutes of 71W are read
      // from the next line, and the latitude is then left without degrees.
      {"minutes taken from the next line", "5\n71W\n42N23", 5.0, (42 / 60.0 + 71) / kSiteDeg, NAN},
  };
  for (const auto &c : cases) {
    SiteRecord site{kDefTz, kDefLon, kDefLat};
    ParseSiteText(c.text, std::strlen(c.text), &site);
    // The wanted zones are exact in binary, so plain equality holds; the angles go through
    // divisions and get a few units of rounding.
    EXPECT_EQ(site.TimeZone, Or(c.tz, kDefTz)) << c.name;
    EXPECT_DOUBLE_EQ(site.Longitude, Or(c.lon, kDefLon)) << c.name;
    EXPECT_DOUBLE_EQ(site.Latitude, Or(c.lat, kDefLat)) << c.name;
    EXPECT_TRUE(std::isfinite(site.TimeZone) && std::isfinite(site.Longitude) &&
                std::isfinite(site.Latitude))
        << c.name;
  }
}

TEST(SiteFile, GarbageNeverYieldsNonFiniteValues) {
  unsigned seed = 1;
  for (int i = 0; i < 5000; ++i) {
    char text[64];
    for (char &ch : text) {
      // Unsigned overflow wraps by definition, so the same 5000 texts come up in every run.
      seed = seed * 1103515245u + 12345u;
      // The letters can spell nan, inf and exponents as well as the compass marks, the likeliest
      // ways to a value that is not finite.
      const char alphabet[] = "0123456789+-.eEnaifWNS \n\t\r";
      // The higher bits are used because the low bits of such a generator repeat quickly; the -1
      // keeps the literal's closing zero out of the text.
      ch = alphabet[(seed >> 16) % (sizeof alphabet - 1)];
    }
    SiteRecord site{kDefTz, kDefLon, kDefLat};
    // The array has no closing zero, so the parser must keep to the length it is given.
    ParseSiteText(text, sizeof text, &site);
    ASSERT_TRUE(std::isfinite(site.TimeZone) && std::isfinite(site.Longitude) &&
                std::isfinite(site.Latitude))
        << std::string(text, sizeof text);
  }
}

// Each test gets an empty directory of its own, removed in TearDown even when a check has failed.
class SiteFileOnDisk : public ::testing::Test {
protected:
  std::filesystem::path dir;
  void SetUp() override {
    char tmpl[] = "/tmp/sitefile-XXXXXX";
    dir = mkdtemp(tmpl);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Writes the bytes unchanged and returns the full path, ready for the reader.
  std::string Write(const std::string &name, const std::string &content) {
    const auto p = dir / name;
    std::FILE *f = std::fopen(p.c_str(), "wb");
    std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);
    return p.string();
  }
};

TEST_F(SiteFileOnDisk, MissingFileKeepsClockDefaults) {
  // A system zone without a place of the zone table.
  const char *old = std::getenv("TZ");
  // The value is copied before setenv can invalidate it. TZ then stays at UTC through both
  // InitTerr and ReadSiteInto and is restored before the checks.
  const std::string kept = old ? old : "";
  setenv("TZ", "UTC", 1);
  TerrData terr{};
  TimeData time{};
  InitTerr(&terr, &time);
  const SiteReadResult r = ReadSiteInto((dir / "Velorin.Dat").c_str(), &terr, &time);
  if (old) setenv("TZ", kept.c_str(), 1);
  else unsetenv("TZ");
  EXPECT_FALSE(r.opened);
  EXPECT_EQ(time.TimeZone, 4.0);
  EXPECT_EQ(terr.Latitude, 0.73972);
  // The default is compared exactly, so it is written as the product of degrees and radians per
  // degree; the latitude above, 0.73972, is about 42.38 degrees.
  EXPECT_EQ(terr.Longitude, 71.233333 * 0.0174532925199433);
}

TEST_F(SiteFileOnDisk, FileIntoClockRecords) {
  TerrData terr{};
  TimeData time{};
  InitTerr(&terr, &time);
  // The path returned by Write is a temporary that lives until the end of this statement, long
  // enough for the call. The zone goes to the time record, the two angles to the site record.
  const SiteReadResult r = ReadSiteInto(Write("Velorin.Dat", "5\n71W14\n42N23\n").c_str(), &terr, &time);
  EXPECT_TRUE(r.opened && r.haveTimeZone && r.haveLongitude && r.haveLatitude);
  EXPECT_EQ(time.TimeZone, 5.0);
  EXPECT_DOUBLE_EQ(terr.Longitude, (14 / 60.0 + 71) / kSiteDeg);
  EXPECT_DOUBLE_EQ(terr.Latitude, (23 / 60.0 + 42) / kSiteDeg);
}

TEST_F(SiteFileOnDisk, LargeFileAndDirectory) {
  // Ten megabytes of blanks before the items are read through.
  std::string big(10u << 20, ' ');
  // The items begin after 10485760 blanks, so a reader that stopped at a fixed size would leave
  // the defaults in place.
  big += "2 10W0 20S0";
  SiteRecord site{kDefTz, kDefLon, kDefLat};
  ReadSiteFile(Write("big", big).c_str(), &site);
  EXPECT_EQ(site.TimeZone, 2.0);
  EXPECT_DOUBLE_EQ(site.Latitude, -20.0 / kSiteDeg);
  // A directory where the file should be changes nothing.
  std::filesystem::create_directory(dir / "Velorin.Dat");
  SiteRecord untouched{kDefTz, kDefLon, kDefLat};
  // Opening a directory can succeed where reading it fails, so the record has to survive both
  // outcomes.
  ReadSiteFile((dir / "Velorin.Dat").c_str(), &untouched);
  EXPECT_EQ(untouched.TimeZone, kDefTz);
  EXPECT_EQ(untouched.Longitude, kDefLon);
}

} // namespace
