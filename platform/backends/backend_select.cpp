// Choosing the backend and starting the window system over it.
//
// Supported: PmSelectBackend, WinInitialize.
#include <malloc.h>

#include <system_error>
#include <thread>

#include "backend.h"
#include "gpi_cairo.h"

using namespace pm;

namespace {
PmBackend g_choice = PmBackend::kSdl;
} // namespace

// The choice can change only while the window system is not running; a refused call leaves the
// earlier choice in force.
BOOL PmSelectBackend(PmBackend backend) {
  if (Running()) return kFalse;
  if (backend != PmBackend::kSdl && backend != PmBackend::kHeadless) return kFalse;
  g_choice = backend;
  return kTrue;
}

HAB WinInitialize(ULONG flOptions) {
  if (Running() || flOptions != 0) return 0;
  SetBackendError("");
  std::unique_ptr<Backend> backend =
      g_choice == PmBackend::kHeadless ? MakeHeadlessBackend() : MakeSdlBackend();
  std::string error;
  // The display's opening waits mostly on the server (SDL's start asks it
  // about a hundred questions, one at a time): meanwhile another thread
  // finds the default font, which the first window's layout needs.
  std::thread fonts;
  if (g_choice == PmBackend::kSdl) {
    // The start's threads (this one, the SDL backend's) allocate from the
    // program's one heap: glibc would give each an arena of its own, kept
    // for the process (about 0.5 MB more of the peak).
    mallopt(M_ARENA_MAX, 1);
    try {
      fonts = std::thread(PsPrepareDefaultFont);
    } catch (const std::system_error &) {
      // No thread: the font is found at its first use, as without one.
    }
  }
  const bool open = backend->Open(&error);
  if (fonts.joinable()) fonts.join();
  if (!open) {
    SetBackendError(error.empty() ? "cannot open the display" : error);
    return 0;
  }
  return StartWindowSystem(std::move(backend));
}
