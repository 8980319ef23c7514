// Choosing the backend and starting the window system over it.
//
// Supported: PmSelectBackend, WinInitialize.
#include "backend.h"

using namespace pm;

namespace {
PmBackend g_choice = PmBackend::kSdl;
} // namespace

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
  if (!backend->Open(&error)) {
    SetBackendError(error.empty() ? "cannot open the display" : error);
    return 0;
  }
  return StartWindowSystem(std::move(backend));
}
