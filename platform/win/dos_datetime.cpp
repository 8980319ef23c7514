// Base services: DosExit.
#include <cstdio>
#include <cstdlib>

#include "pmdos.h"

void DosExit(ULONG action, ULONG ulResult) {
  (void)action;
  std::fflush(stdout);
  std::fflush(stderr);
  // Static destructors and atexit handlers still run here; callers' local objects are not
  // destroyed.
  std::exit(static_cast<int>(ulResult));
}
