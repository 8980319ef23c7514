// Entry point of cubiprep, the daily ephemeris preparer.
#include <cstdio>
#include <cstring>

#include "preparer.h"

namespace {

constexpr const char *kUsage =
    "Usage: cubiprep [--help | --version]\n"
    "Prepares the day's cubic ephemeris Cubic.Eph for the clock, in the\n"
    "working directory. Needs TABLE.LBR there; reads the time zone from\n"
    "Velorin.Dat (4 hours west of Greenwich without it). Does nothing when\n"
    "Cubic.Eph already carries today's date.\n"
    "Exit status: 0 done or up to date; 1 Cubic.Eph could not be written;\n"
    "2 TABLE.LBR missing or not covering the date.\n";

} // namespace

int main(int argc, char **argv) {
  // Any other argument is ignored.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("cubiprep %s\n", CUBIPREP_VERSION);
      return 0;
    }
  }
  return RunCubiprep();
}
