// The settings file's form: comments and blanks, keys in any case, the
// last line of a key winning, and one notice per bad line naming it while
// the rest is read; where the file is looked for.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "settings_file.h"

namespace {

// Checks how settings text becomes values and notices, where the settings file is looked for, and
// how single yes/no and number values are parsed. TempFile puts the text in a directory of its own
// and removes it when the test ends. Seen hands ReadSettingsFile a list of keys whose callbacks
// store accepted values in its fields, while the reason given with a refused value ends up in a
// notice. The callbacks point back into Seen, so it must outlive the list.
struct TempFile {
  std::filesystem::path dir, path;
  explicit TempFile(const std::string &text) {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/settings-XXXXXX";
    dir = mkdtemp(tmpl);
    path = dir / "test.conf";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before anything reads it.
    std::ofstream(path) << text;
  }
  ~TempFile() { std::filesystem::remove_all(dir); }
};

struct Seen {
  std::string name, colour;
  bool flag = false;
  std::vector<SettingKey> Keys() {
    return {{"name", [this](const std::string &v, std::string *) { name = v; return true; }},
            {"colour",
             [this](const std::string &v, std::string *why) {
               *why = "needs red or blue";
               // The reason is set before the test and matters only on refusal: "blue" is accepted
               // and leaves no notice.
               if (v != "red" && v != "blue") return false;
               colour = v;
               return true;
             }},
            {"flag", [this](const std::string &v, std::string *why) {
               *why = "needs yes or no";
               return ParseSettingBool(v, &flag);
             }}};
  }
};

TEST(SettingsFile, ReadsGoodLinesAndNamesEachBadOne) {
  const TempFile f("# a comment\n"
                   "; another\n"
                   "\n"
                   "  Name =  the clock  \n"
                   "colour = green\n"          // 5: refused value
                   "just words\n"              // 6: no '='
                   "size = 3\n"                // 7: unknown key
                   "FLAG=yes\r\n"
                   "colour = blue\n"
                   "colour = red\n");
  Seen seen;
  const SettingsResult r = ReadSettingsFile(f.path, seen.Keys());
  EXPECT_TRUE(r.found);
  EXPECT_EQ(seen.name, "the clock");
  EXPECT_EQ(seen.colour, "red");
  EXPECT_TRUE(seen.flag);
  const std::string p = f.path.string();
  // This has to stop the test on a mismatch, because the lines below index the notices.
  ASSERT_EQ(r.notices.size(), 3u);
  EXPECT_EQ(r.notices[0], p + " line 5: colour needs red or blue, not 'green'");
  EXPECT_EQ(r.notices[1], p + " line 6: not 'key = value': 'just words'");
  EXPECT_EQ(r.notices[2], p + " line 7: unknown setting 'size'");
}

TEST(SettingsFile, MissingIsQuietAndADirectoryIsANotice) {
  Seen seen;
  const SettingsResult missing = ReadSettingsFile("/nonexistent/velorin.conf", seen.Keys());
  EXPECT_FALSE(missing.found);
  EXPECT_TRUE(missing.notices.empty());
  // Both cases report found as false; only the notice tells an unreadable path from an absent one.
  const SettingsResult dir = ReadSettingsFile("/tmp", seen.Keys());
  EXPECT_FALSE(dir.found);
  ASSERT_EQ(dir.notices.size(), 1u);
  EXPECT_EQ(dir.notices[0], "cannot read /tmp: not a regular file");
}

TEST(SettingsFile, PathFromXdgConfigHomeOrHome) {
  // An XDG_CONFIG_HOME that is relative or empty counts as unset, and HOME decides. With neither
  // variable the path is empty.
  const struct {
    const char *xdg, *home, *path;
  } rows[] = {{"/x/config", "/home/u", "/x/config/velorin/velorin.conf"},
              {nullptr, "/home/u", "/home/u/.config/velorin/velorin.conf"},
              {"relative/dir", "/home/u", "/home/u/.config/velorin/velorin.conf"},
              {"", "/home/u", "/home/u/.config/velorin/velorin.conf"},
              {nullptr, nullptr, ""}};
  const char *oldXdg = std::getenv("XDG_CONFIG_HOME"), *oldHome = std::getenv("HOME");
  // The values are copied because setenv may invalidate what getenv returned; afterwards the old
  // pointers serve only to tell unset from empty.
  const std::string keepXdg = oldXdg ? oldXdg : "", keepHome = oldHome ? oldHome : "";
  for (const auto &r : rows) {
    if (r.xdg) setenv("XDG_CONFIG_HOME", r.xdg, 1);
    else unsetenv("XDG_CONFIG_HOME");
    if (r.home) setenv("HOME", r.home, 1);
    else unsetenv("HOME");
    // A mismatch here does not end the test, so the variables are still restored below.
    EXPECT_EQ(SettingsFilePath("velorin"), r.path) << (r.xdg ? r.xdg : "(unset)");
  }
  if (oldXdg) setenv("XDG_CONFIG_HOME", keepXdg.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
  if (oldHome) setenv("HOME", keepHome.c_str(), 1);
  else unsetenv("HOME");
}

TEST(SettingsFile, ValuesYesNoAndNumbers) {
  const struct {
    const char *text;
    bool ok, value;
  } bools[] = {{"yes", true, true}, {"On", true, true}, {"0", true, false},
               {"FALSE", true, false}, {"maybe", false, false}, {"", false, false}};
  for (const auto &b : bools) {
    // Starting from the opposite value exposes a parse that reports success without writing its
    // result.
    bool v = !b.value;
    EXPECT_EQ(ParseSettingBool(b.text, &v), b.ok) << b.text;
    if (b.ok) {
      EXPECT_EQ(v, b.value) << b.text;
    }
  }
  const struct {
    const char *text;
    bool ok;
    double value;
  } numbers[] = {{"7.5", true, 7.5}, {"0", true, 0.0}, {"30", true, 30.0}, {"30.01", false, 0},
                 {"-1", false, 0},   {"8 deg", false, 0}, {"nan", false, 0}, {"", false, 0}};
  // Both bounds belong to the range: 0 and 30 pass, 30.01 and -1 do not. Text after the number, as
  // in "8 deg", refuses the whole value.
  for (const auto &n : numbers) {
    // -99 lies outside the range, so it cannot be mistaken for a parsed number.
    double v = -99;
    EXPECT_EQ(ParseSettingNumber(n.text, 0.0, 30.0, &v), n.ok) << n.text;
    if (n.ok) {
      EXPECT_DOUBLE_EQ(v, n.value) << n.text;
    }
  }
}

} // namespace
