// Entry point of cubiprep, the daily ephemeris preparer.
#include <csignal>
#include <cstdio>
#include <cstring>

#include "command_line.h"
#include "preparer.h"
#include "standard_streams.h"
#include "theories.h"

namespace {

// Turns the command line into a single choice, precise bodies or not, and hands it to RunCubiprep,
// whose status becomes the exit status. Arguments are taken in order, and the first that asks for
// text or is unknown ends the run before anything is prepared. The paths that use standard output
// leave through FinishStandardOutput, so that a failed write there can still show in the status.
constexpr const char *kUsage =
    "Usage: cubiprep [--precise | --help | --version]\n"
    "Prepares the day's cubic ephemeris Cubic.Eph for the clock, in the\n"
    "working directory. Reads the time zone from Velorin.Dat there (4 hours\n"
    "west of Greenwich without it). Does nothing when Cubic.Eph already\n"
    "carries today's date and was made in this mode for that zone (Cubic.Src).\n"
    "  --precise  the bodies from the Swiss Ephemeris (libswe and its files,\n"
    "             Debian's swe-basic-data, or the directory in SE_EPHE_PATH)\n"
    "Exit status: 0 done or up to date; 1 Cubic.Eph or standard output could\n"
    "not be written, or the Swiss Ephemeris could not be loaded; 2 an unknown\n"
    "argument, or TABLE.LBR missing, unreadable, damaged or not covering the date.\n";

} // namespace

int main(int argc, char **argv) {
  OpenStandardStreams();
  // A file-size limit fails the write of Cubic.Eph (EFBIG) instead of
  // ending the process in the middle of it.
  std::signal(SIGXFSZ, SIG_IGN);
  bool precise = false;
  CommandLine args(argc, argv);
  while (args.Next()) {
    if (args.Flag("--precise")) {
      // Only noted, because a later argument can still end the run: "--precise --help" prints the
      // help and prepares nothing.
      precise = true;
    } else if (args.Flag("--help") || args.Flag("-h")) {
      std::fputs(kUsage, stdout);
      std::fputs("TABLE.LBR, the outer planets' table, is looked for in this order:\n", stdout);
      const std::vector<std::string> places = OuterTablePlaces();
      std::printf("  %s in the working directory\n", places.front().c_str());
      // Starts at 1 because the first place, which front() needs to exist, was printed above as a
      // name in the working directory.
      for (std::size_t k = 1; k < places.size(); ++k) std::printf("  %s\n", places[k].c_str());
      return FinishStandardOutput(0);
    } else if (args.Flag("--version")) {
      std::printf("cubiprep %s\n", CUBIPREP_VERSION);
      return FinishStandardOutput(0);
    } else {
      // A mistyped --precise must not run the other mode.
      std::fprintf(stderr, "cubiprep: unknown argument '%.100s'\n%s", args.Current(), kUsage);
      // The message went to standard error, so standard output needs no finishing.
      return 2;
    }
  }
  return FinishStandardOutput(RunCubiprep(precise));
}
