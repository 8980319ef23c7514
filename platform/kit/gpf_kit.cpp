// The window protocol over the per-window record, and the kit's state.
#include <cstdlib>

#include "gpf_internal.h"
#include "win_internal.h"

namespace pm {

KitState &Kit() {
  static KitState kit;
  return kit;
}

namespace {

// The kit forgets a window's layout when it goes, and everything at the end.
struct KitHooks {
  KitHooks() {
    ClientHooks h;
    h.windowDestroyed = [](HWND hwnd) { Kit().layouts.erase(hwnd); };
    h.terminating = [] { Kit() = KitState{}; };
    AddClientHooks(h);
  }
} g_kitHooks;

} // namespace

} // namespace pm

using namespace pm;

HWND GpfGetHwndFrame(HWND hwnd) {
  Window *w = W(hwnd);
  if (!w) return 0;
  return w->id == FID_CLIENT && W(w->parent) ? w->parent : hwnd;
}

MRESULT GpfWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, PFNGPFDISPATCH dispatch) {
  auto *pgp = static_cast<PGPFPARMS>(WinQueryWindowPtr(hwnd, QWL_USER));
  if (!pgp && msg == WM_CREATE) {
    pgp = static_cast<PGPFPARMS>(std::calloc(1, sizeof(GPFPARMS)));
    if (pgp) WinSetWindowPtr(hwnd, QWL_USER, pgp);
  }
  if (!pgp) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  const GPFPARMS outer = *pgp; // for a message sent while this one is handled
  pgp->hwnd = hwnd;
  pgp->msg = static_cast<USHORT>(msg);
  pgp->mp1 = mp1;
  pgp->mp2 = mp2;
  pgp->mresult = 0;
  pgp->Command = 0;
  pgp->Notify = 0;
  const MRESULT result = dispatch(pgp);
  // After WM_DESTROY the record is gone.
  if (auto *still = static_cast<PGPFPARMS>(WinQueryWindowPtr(hwnd, QWL_USER))) {
    still->msg = outer.msg;
    still->mp1 = outer.mp1;
    still->mp2 = outer.mp2;
    still->mresult = outer.mresult;
    still->Command = outer.Command;
    still->Notify = outer.Notify;
    still->hwndControl = outer.hwndControl;
    still->VsComponentId = outer.VsComponentId;
  }
  return result;
}

void GpfShowOnTop(HWND hwndFrame, HWND hwndClient) {
  WinSetWindowPos(hwndFrame, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER | SWP_SHOW | SWP_ACTIVATE);
  WinShowWindow(hwndClient, kTrue);
}

bool GpfProcessCommand(PGPFPARMS pgp, void (*closeAction)(PGPFPARMS), PFNWP defaultProc,
                       MRESULT *result) {
  switch (pgp->msg) {
  case WM_COMMAND:
  case WM_SYSCOMMAND:
  case WM_HELP: *result = defaultProc(pgp->hwnd, pgp->msg, pgp->mp1, pgp->mp2); return true;
  case WM_CONTROL:
  case WM_VSCROLL:
  case WM_HSCROLL: *result = pgp->mresult; return true;
  case WM_CLOSE:
    closeAction(pgp);
    *result = pgp->mresult;
    return true;
  default: return false;
  }
}
