// velorin's settings: every key reaches its field, the installed example
// changes nothing while all its lines stay comments, and bad values leave
// the defaults with a notice each.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "settings.h"

namespace {

// Holds a temporary configuration directory with the given text as velorin/velorin.conf and points
// XDG_CONFIG_HOME at it, so the object must outlive the ReadVelorinSettings call. With two alive,
// the later one is read. The destructor unsets the variable and does not restore an earlier value.
struct ConfigHome {
  std::filesystem::path dir;
  explicit ConfigHome(const std::string &text) {
    char tmpl[] = "/tmp/velorin-conf-XXXXXX";
    dir = mkdtemp(tmpl);
    std::filesystem::create_directories(dir / "velorin");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before anything reads it.
    std::ofstream(dir / "velorin" / "velorin.conf") << text;
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  }
  ~ConfigHome() {
    unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(dir);
  }
};

TEST(VelorinSettings, EveryKeyReachesItsField) {
  // The capital in Ingress checks that kind names match in either case. The name moon-aspect is
  // expected to set both the aspect bit and moonAspectsOnly.
  const ConfigHome home("houses = Koch\nmode = precise\ndetails = yes\naspect-lines = on\n"
                        "orb.conjunction = 10\norb.sextile = 4\norb.square = 6.5\n"
                        "orb.trine = 7\norb.opposition = 9\norb.angles = 2\n"
                        "notify = yes\nnotify.kinds = Ingress,hour,moon-aspect\nnotify.lead = 15\n");
  VelorinSettings s;
  const SettingsResult r = ReadVelorinSettings(&s);
  EXPECT_TRUE(r.found);
  // The message is evaluated only when the expectation fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(r.notices.empty()) << r.notices.front();
  EXPECT_EQ(s.houses, kKoch);
  EXPECT_TRUE(s.precise);
  EXPECT_TRUE(s.details);
  EXPECT_TRUE(s.aspectLines);
  // Indexed by aspect kind: conjunction, sextile, square, trine, opposition.
  const double orbs[kAspectKinds] = {10, 4, 6.5, 7, 9};
  for (int k = 0; k < kAspectKinds; ++k) EXPECT_DOUBLE_EQ(s.orbs.orb[k], orbs[k]) << k;
  EXPECT_DOUBLE_EQ(s.orbs.angles, 2.0);
  EXPECT_TRUE(s.notify);
  EXPECT_EQ(s.alerts.kinds, KindBit(kEventIngress) | KindBit(kEventHour) | KindBit(kEventAspect));
  EXPECT_TRUE(s.alerts.moonAspectsOnly);
  EXPECT_EQ(s.alerts.leadMinutes, 15);
}

TEST(VelorinSettings, TheInstalledExampleIsAllComments) {
  std::ifstream example(VELORIN_CONF_EXAMPLE);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string text((std::istreambuf_iterator<char>(example)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(text.empty());
  const ConfigHome home(text);
  VelorinSettings s;
  const SettingsResult r = ReadVelorinSettings(&s);
  EXPECT_TRUE(r.notices.empty());
  const VelorinSettings defaults;
  EXPECT_EQ(s.houses, defaults.houses);
  EXPECT_FALSE(s.precise || s.details || s.aspectLines);
  // Uncommented, each of its lines is a valid setting of the default.
  std::string uncommented;
  std::istringstream lines(text);
  // Only lines shaped like "# key = value" lose their first two characters, so "# orb.trine = 8"
  // becomes "orb.trine = 8"; prose comments stay comments.
  for (std::string line; std::getline(lines, line);)
    uncommented += (std::regex_match(line, std::regex("# [a-z.-]+ = .*")) ? line.substr(2) : line) + "\n";
  const ConfigHome again(uncommented);
  VelorinSettings t;
  const SettingsResult u = ReadVelorinSettings(&t);
  EXPECT_TRUE(u.notices.empty()) << u.notices.front();
  for (int k = 0; k < kAspectKinds; ++k) EXPECT_DOUBLE_EQ(t.orbs.orb[k], defaults.orbs.orb[k]) << k;
  EXPECT_DOUBLE_EQ(t.orbs.angles, defaults.orbs.angles);
}

TEST(VelorinSettings, BadValuesKeepTheDefaults) {
  const ConfigHome home("houses = octants\nmode = fast\ndetails = perhaps\norb.trine = 45\n"
                        "orb.square = -1\nnotify.kinds = ingress,eclipse\nnotify.lead = 2.5\n"
                        "notify.lead = 1441\n");
  VelorinSettings s;
  const SettingsResult r = ReadVelorinSettings(&s);
  // One notice per line, in file order, so notices[n] belongs to line n + 1. The assertion stops
  // the test here because the indexing below needs all eight.
  ASSERT_EQ(r.notices.size(), 8u);
  EXPECT_NE(r.notices[5].find("line 6: notify.kinds needs a list of ingress"), std::string::npos)
      << r.notices[5];
  EXPECT_NE(r.notices[6].find("line 7: notify.lead needs whole minutes from 0 to 1440"),
            std::string::npos)
      << r.notices[6];
  const AlertSettings alerts;
  // The unknown eclipse rejects the whole list, although ingress is a valid name.
  EXPECT_EQ(s.alerts.kinds, alerts.kinds);
  // Both lead lines fail: 2.5 is not whole and 1441 is one past the limit.
  EXPECT_EQ(s.alerts.leadMinutes, 0);
  EXPECT_NE(r.notices[0].find("line 1: houses needs one of placidus, koch"), std::string::npos)
      << r.notices[0];
  EXPECT_NE(r.notices[1].find("line 2: mode needs default or precise, not 'fast'"), std::string::npos);
  EXPECT_NE(r.notices[3].find("line 4: orb.trine needs degrees from 0 to 30, not '45'"),
            std::string::npos);
  EXPECT_EQ(s.houses, kSemiArc);
  EXPECT_FALSE(s.precise || s.details);
  // Literal defaults: 45 lies above the limit of 30 and -1 below 0, so neither replaces them.
  EXPECT_DOUBLE_EQ(s.orbs.orb[kTrine], 8.0);
  EXPECT_DOUBLE_EQ(s.orbs.orb[kSquare], 7.0);
}

} // namespace
