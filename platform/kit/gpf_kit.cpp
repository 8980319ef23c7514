// The kit's thread services, the window protocol over the per-window
// record, and the kit's state.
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

LONG GpfP2CLevel() { return 2; }

BOOL GpfInitThread(HAB hab, HMQ hmq) { return HabOk(hab) && hmq && hmq == S().hmq; }

BOOL GpfExecAsyncProc(PFNGPFASYNC proc, PVOID arg, HMQ hmq) {
  if (!proc || !S().initialized || !hmq || hmq != S().hmq) return kFalse;
  proc(arg); // the caller is on the queue's thread, the program's only one
  return kTrue;
}

BOOL GpfDestroyTemplate(HWND hwnd) {
  Kit().layouts.erase(hwnd);
  return kTrue;
}

// No control of the program's is a tab stop, so the dialog keys find
// nothing to move between.
MRESULT GpfSetTabulation(HWND, ULONG, MPARAM, MPARAM) { return kFalse; }

MRESULT GpfSendMsgInformation(PGPFPARMS, ULONG) { return 0; }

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

// No command of its own: the message goes on to the default handling.
void GpfHandleNoCommand(PGPFPARMS pgp) { pgp->Flag &= ~GPF_FLAG_HANDLED; }

namespace {
constexpr USHORT kCancel = 2;                           // the command of WM_CLOSE
constexpr USHORT kFrameScrollBars[] = {0x8006, 0x8007}; // a frame's own bars
} // namespace

bool GpfProcessCommand(PGPFPARMS pgp, void (*command)(PGPFPARMS), void (*closeAction)(PGPFPARMS),
                       PFNWP defaultProc, MRESULT *result) {
  const bool scroll = pgp->msg == WM_VSCROLL || pgp->msg == WM_HSCROLL;
  pgp->Notify = 0;
  switch (pgp->msg) {
  case WM_COMMAND:
  case WM_SYSCOMMAND:
  case WM_HELP: pgp->Command = USHORT1FROMMP(pgp->mp1); break;
  case WM_CONTROL:
    pgp->Command = USHORT1FROMMP(pgp->mp1);
    pgp->Notify = USHORT2FROMMP(pgp->mp1);
    break;
  case WM_VSCROLL:
  case WM_HSCROLL:
    pgp->Command = USHORT1FROMMP(pgp->mp1);
    pgp->Notify = USHORT2FROMMP(pgp->mp2);
    break;
  case WM_CLOSE: pgp->Command = kCancel; break;
  default: return false;
  }
  if (!scroll || (pgp->Command != kFrameScrollBars[0] && pgp->Command != kFrameScrollBars[1]))
    command(pgp);
  const bool handled = pgp->Flag & GPF_FLAG_HANDLED;
  if (pgp->msg == WM_CLOSE && !handled) closeAction(pgp);
  const bool passOn = pgp->msg == WM_COMMAND || pgp->msg == WM_SYSCOMMAND || pgp->msg == WM_HELP;
  *result =
      passOn && !handled ? defaultProc(pgp->hwnd, pgp->msg, pgp->mp1, pgp->mp2) : pgp->mresult;
  return true;
}
