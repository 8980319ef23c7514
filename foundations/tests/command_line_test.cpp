// Reading command lines: flags, options with a value in both spellings,
// and the cases a user mistypes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_line.h"

namespace {

// Reads args with one flag (--print) and one valued option (--houses) and
// tells what was seen, one word per argument: "print", "houses=V",
// "houses<missing>" or "?ARG" for anything else.
std::string Read(std::vector<std::string> args) {
  std::vector<char *> argv{const_cast<char *>("prog")};
  for (std::string &a : args) argv.push_back(a.data());
  CommandLine line(static_cast<int>(argv.size()), argv.data());
  std::string seen;
  while (line.Next()) {
    const char *v = nullptr;
    if (!seen.empty()) seen += ' ';
    if (line.Flag("--print")) seen += "print";
    else if (line.Valued("--houses", &v)) seen += v ? "houses=" + std::string(v) : "houses<missing>";
    else seen += "?" + std::string(line.Current());
  }
  return seen;
}

TEST(CommandLine, ReadsEachSpellingAndRefusesTheRest) {
  const struct {
    std::vector<std::string> args;
    const char *seen;
  } cases[] = {
      {{}, ""},
      {{"--print"}, "print"},
      {{"--houses", "koch", "--print"}, "houses=koch print"},
      {{"--houses=koch", "--print"}, "houses=koch print"},
      // The value after "=" is everything after the first "=".
      {{"--houses=a=b"}, "houses=a=b"},
      {{"--houses="}, "houses="},
      // A value that looks like an option is still the value.
      {{"--houses", "--print"}, "houses=--print"},
      {{"--print", "--houses"}, "print houses<missing>"},
      // A flag takes no value; a longer name is another option.
      {{"--print=yes"}, "?--print=yes"},
      {{"--printer"}, "?--printer"},
      {{"--housesx=koch"}, "?--housesx=koch"},
      {{"--precice"}, "?--precice"},
      {{"-"}, "?-"},
  };
  for (const auto &c : cases) {
    std::string joined;
    for (const std::string &a : c.args) joined += a + ' ';
    EXPECT_EQ(Read(c.args), c.seen) << "arguments: " << joined;
  }
}

} // namespace
