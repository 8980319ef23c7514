// The window program itself: the window, or the snapshot, from the options
// velorin read.
#include <csignal>
#include <string>
#include <vector>

#include "data_dirs.h"
#include "velorin.h"

void RunWindowProgram(char **) {}

int RunVelorinWindow(const char *snapshot, LONG cx, LONG cy, LONG dpi, bool noticeBox) {
  // The help library is found in the working directory, then where the
  // program's shared data was installed.
  std::vector<const char *> dataDirs;
  const std::vector<std::string> installed = InstalledDataDirectories();
  for (const std::string &d : installed) dataDirs.push_back(d.c_str());
  PmSetDataDirectories(dataDirs.data(), static_cast<ULONG>(dataDirs.size()));

  if (snapshot) return VelorinSnapshot(snapshot, cx, cy, dpi);
  // A display server that dies makes the next write to its socket fail:
  // with SIGPIPE ignored that is an error the display layer reports ("the
  // connection to the display was lost", status 1), not a silent death.
  std::signal(SIGPIPE, SIG_IGN);
  const int early = VelorinStartup();
  if (early >= 0) DosExit(EXIT_PROCESS, static_cast<ULONG>(early));
  if (noticeBox) VelorinShowNotices();
  VelorinMessageLoop();
  DosExit(EXIT_PROCESS, static_cast<ULONG>(VelorinShutdown()));
}
