// The first site from the system's time zone, and places by name, from the
// zone table. Wanted coordinates are the rows of Debian's zone1970.tab.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "site_file.h"
#include "zone_place.h"

namespace {

// Checks how the first site is derived from TZ or the local-time link, and how places are looked
// up by name and written as site text. The fixture gives each test a fresh temporary directory for
// its links and tables, and ScopedEnv points the environment variables at them for one scope.
// Unless VELORIN_ZONE_TABLE is set, the lookups read the installed zone table, so the wanted
// coordinates depend on that data.
constexpr double kSiteDeg = 57.29578; // the site file's degrees per radian

// Sets (or, with nullptr, unsets) an environment variable for one scope.
class ScopedEnv {
public:
  // Keeps the pointer to the name, not a copy, so the name must outlive the object; the tests pass
  // literals.
  ScopedEnv(const char *name, const char *value) : name_(name) {
    // The old value is copied before setenv, which may invalidate the pointer from getenv. An
    // empty optional means the variable was unset, which differs from set but empty: an empty TZ
    // stands for UTC.
    if (const char *old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

private:
  const char *name_;
  std::optional<std::string> old_;
};

class ZonePlaces : public ::testing::Test {
protected:
  std::filesystem::path dir;
  void SetUp() override {
    char tmpl[] = "/tmp/zoneplace-XXXXXX";
    // mkdtemp writes the final name over the X's, so the template has to be a writable array.
    dir = mkdtemp(tmpl);
  }
  // remove_all deletes a symbolic link itself without following it, so the zone files the links
  // point to stay.
  void TearDown() override { std::filesystem::remove_all(dir); }
  // A local-time link in the test directory to target.
  std::string Link(const std::string &target) {
    const auto p = dir / "localtime";
    // create_symlink fails on an existing path, and the cases of one test share a directory.
    std::filesystem::remove(p);
    // The target need not lead to a file from here: SystemZoneName reads only the link's text,
    // which is why the relative target works too.
    std::filesystem::create_symlink(target, p);
    return p.string();
  }
};

TEST_F(ZonePlaces, FirstSiteFromTzAndTheLocalTimeLink) {
  struct Case {
    const char *name;
    const char *tz;      // nullptr: TZ unset
    const char *link;    // the local-time link's target; nullptr: no link
    const char *zone;    // wanted; nullptr: no first site
    const char *city;
    int lat, lon;        // arc-minutes, north and east positive
  } cases[] = {
      {"link to a zone", nullptr, "/usr/share/zoneinfo/Europe/Berlin", "Europe/Berlin", "Berlin",
       52 * 60 + 30, 13 * 60 + 22},
      {"relative link", nullptr, "../usr/share/zoneinfo/Australia/Sydney", "Australia/Sydney",
       "Sydney", -(33 * 60 + 52), 151 * 60 + 13},
      // +404251-0740023: the seconds round to the nearest minute.
      {"TZ names the zone", "America/New_York", "/usr/share/zoneinfo/Europe/Berlin",
       "America/New_York", "New York", 40 * 60 + 43, -(74 * 60 + 0)},
      {"TZ with a colon", ":Asia/Kolkata", nullptr, "Asia/Kolkata", "Kolkata", 22 * 60 + 32,
       88 * 60 + 22},
      {"TZ names a link of the database", "US/Eastern", nullptr, "America/New_York", "New York",
       40 * 60 + 43, -(74 * 60 + 0)},
      {"UTC has no place", "UTC", "/usr/share/zoneinfo/Europe/Berlin", nullptr, nullptr, 0, 0},
      {"a POSIX rule in TZ", "CET-1CEST,M3.5.0,M10.5.0/3", nullptr, nullptr, nullptr, 0, 0},
      {"empty TZ is UTC", "", "/usr/share/zoneinfo/Europe/Berlin", nullptr, nullptr, 0, 0},
      {"link to UTC", nullptr, "/usr/share/zoneinfo/Etc/UTC", nullptr, nullptr, 0, 0},
      {"link outside the database", nullptr, "/tmp/elsewhere", nullptr, nullptr, 0, 0},
      {"no link", nullptr, nullptr, nullptr, nullptr, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A case without a link names a path that does not exist. Leaving the variable unset or empty
    // would bring in the machine's own /etc/localtime.
    const std::string link = c.link ? Link(c.link) : (dir / "none").string();
    ScopedEnv tz("TZ", c.tz), localtime("VELORIN_LOCALTIME", link.c_str());
    // Time zone, longitude and latitude in radians, west positive. Times 57.29578 they are 71.230
    // and 42.383 degrees, the 71W14 and 42N23 of the notice below. Where no first site is found,
    // these values must survive the call.
    SiteRecord site{4.0, 1.2432, 0.73972};
    // Velorin.Dat is never created in the directory, so each case takes the path of a missing site
    // file.
    SiteReadResult r = ReadSiteFile((dir / "Velorin.Dat").c_str(), &site);
    EXPECT_FALSE(r.opened);
    if (!c.zone) {
      EXPECT_FALSE(r.firstSite);
      EXPECT_EQ(site.TimeZone, 4.0);
      EXPECT_EQ(site.Latitude, 0.73972);
      EXPECT_NE(r.notices.find("the default site is used: time zone 4, longitude 71W14, "
                               "latitude 42N23."),
                std::string::npos)
          << r.notices;
      continue;
    }
    EXPECT_TRUE(r.firstSite);
    EXPECT_STREQ(r.zoneName, c.zone);
    // Berlin: 52 * 60 + 30 = 3150 arc-minutes, 52.5 degrees, about 0.9163 radians.
    EXPECT_DOUBLE_EQ(site.Latitude, c.lat / 60.0 / kSiteDeg);
    EXPECT_DOUBLE_EQ(site.Longitude, -c.lon / 60.0 / kSiteDeg); // the site's west positive
    EXPECT_NE(r.notices.find(std::string("the site is ") + c.city +
                             ", the principal place of the system's time zone " + c.zone),
              std::string::npos)
        << r.notices;
    EXPECT_NE(r.notices.find("velorin-start --set-site"), std::string::npos) << r.notices;
  }
}

TEST_F(ZonePlaces, PlacesByZoneOrCityInAnyCase) {
  struct Case {
    const char *name;
    const char *zone; // wanted; nullptr: none
    const char *siteText;
  } cases[] = {
      {"Berlin", "Europe/Berlin", "Europe/Berlin\n13E22\n52N30\n"},
      {"europe/berlin", "Europe/Berlin", "Europe/Berlin\n13E22\n52N30\n"},
      {"new york", "America/New_York", "America/New_York\n74W00\n40N43\n"},
      {"NEW_YORK", "America/New_York", "America/New_York\n74W00\n40N43\n"},
      {"Sao_Paulo", "America/Sao_Paulo", "America/Sao_Paulo\n46W37\n23S32\n"},
      {"Atlantis", nullptr, nullptr},
      {"", nullptr, nullptr},
      {"Europe", nullptr, nullptr},
      {"../zone1970.tab", nullptr, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ZonePlace p{};
    // An assertion that ends the test, because the lines below read p, which is filled only on
    // success.
    ASSERT_EQ(FindZonePlace(c.name, &p), c.zone != nullptr);
    if (!c.zone) continue;
    EXPECT_STREQ(p.zone, c.zone);
    EXPECT_EQ(ZonePlaceSiteText(p), c.siteText);
  }
}

TEST_F(ZonePlaces, TheTablePathCanBePointedElsewhere) {
  // A row of its own for Berlin, a comment, a damaged row and a CR-LF end.
  const auto table = dir / "zone.tab";
  // The temporary stream is closed at the end of this statement, so the rows are on disk before
  // the lookup. The damaged row has a latitude but no longitude; it must be skipped and the search
  // go on to the next Berlin.
  std::ofstream(table) << "# test table\n"
                          "DE\t+5231\tEurope/Berlin\n"
                          "DE\t+5231+01324\tEurope/Berlin\tour own row\r\n";
  ScopedEnv path("VELORIN_ZONE_TABLE", table.c_str());
  ZonePlace p{};
  ASSERT_TRUE(FindZonePlace("Berlin", &p));
  EXPECT_EQ(ZonePlaceSiteText(p), "Europe/Berlin\n13E24\n52N31\n");
  EXPECT_FALSE(FindZonePlace("Paris", &p));

  // Overrides the same variable a second time. The objects are destroyed in reverse order, so this
  // one puts back the test table's path and the first one then the original state.
  ScopedEnv missing("VELORIN_ZONE_TABLE", (dir / "none.tab").c_str());
  EXPECT_FALSE(FindZonePlace("Berlin", &p));
}

} // namespace
