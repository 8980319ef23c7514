// The text program's side of the window: velorin prints, follows and lists
// events itself, with the clock engine alone; the window and the snapshot
// are velorin-window's, which it becomes (same process, same arguments), so
// that the text modes load none of the window libraries.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "velorin.h"

namespace {

// The window program: beside this program (the build tree), else where it
// is installed relative to it.
std::string WindowProgram() {
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return VELORIN_WINDOW_PROGRAM;
  self[n] = '\0';
  std::string dir(self);
  dir.erase(dir.rfind('/') + 1);
  const std::string beside = dir + "velorin-window";
  if (access(beside.c_str(), X_OK) == 0) return beside;
  return dir + VELORIN_BIN_TO_WINDOW;
}

} // namespace

void RunWindowProgram(char **argv) {
  const std::string program = WindowProgram();
  execv(program.c_str(), argv);
  std::fprintf(stderr, "velorin: cannot start the window program %s: %s\n", program.c_str(),
               std::strerror(errno));
  std::exit(1);
}

// Not reached here: RunWindowProgram has become the window program.
int RunVelorinWindow(const char *, LONG, LONG, LONG, bool) { return 1; }
