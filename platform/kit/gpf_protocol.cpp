// The kit's window protocol: the per-window GPFPARMS record and the command
// messages, as the windows built from templates use them.
//
// Supported: GpfWindowProc, GpfProcessCommand, GpfShowOnTop,
// GpfHandleNoCommand.
#include <cstdlib>

#include "gpf.h"

MRESULT GpfWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, PFNGPFDISPATCH dispatch) {
  auto *pgp = static_cast<PGPFPARMS>(WinQueryWindowPtr(hwnd, QWL_USER));
  if (!pgp && msg == WM_CREATE) {
    pgp = static_cast<PGPFPARMS>(std::calloc(1, sizeof(GPFPARMS)));
    if (pgp) WinSetWindowPtr(hwnd, QWL_USER, pgp);
  }
  if (!pgp) return WinDefWindowProc(hwnd, msg, mp1, mp2);

  // The outer message's fields, for a message sent while this one is handled.
  const GPFPARMS saved = *pgp;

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
    still->msg = saved.msg;
    still->mp1 = saved.mp1;
    still->mp2 = saved.mp2;
    still->mresult = saved.mresult;
    still->Command = saved.Command;
    still->Notify = saved.Notify;
    still->hwndControl = saved.hwndControl;
    still->VsComponentId = saved.VsComponentId;
  }
  return result;
}

void GpfShowOnTop(HWND hwndFrame, HWND hwndClient) {
  WinSetWindowPos(hwndFrame, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER | SWP_SHOW | SWP_ACTIVATE);
  WinShowWindow(hwndClient, kTrue);
}

void GpfHandleNoCommand(PGPFPARMS pgp) {
  // No command of its own: the message goes on to the default handling.
  pgp->Flag &= ~GPF_FLAG_HANDLED;
}

bool GpfProcessCommand(PGPFPARMS pgp, void (*command)(PGPFPARMS), void (*closeAction)(PGPFPARMS),
                       PFNWP defaultProc, MRESULT *result) {
  switch (pgp->msg) {
  case WM_COMMAND:
  case WM_SYSCOMMAND:
  case WM_HELP:
    pgp->Command = USHORT1FROMMP(pgp->mp1);
    pgp->Notify = 0;
    command(pgp);
    *result = (pgp->Flag & GPF_FLAG_HANDLED)
                  ? pgp->mresult
                  : defaultProc(pgp->hwnd, pgp->msg, pgp->mp1, pgp->mp2);
    return true;
  case WM_CONTROL:
    pgp->Command = USHORT1FROMMP(pgp->mp1);
    pgp->Notify = USHORT2FROMMP(pgp->mp1);
    command(pgp);
    *result = pgp->mresult;
    return true;
  case WM_VSCROLL:
  case WM_HSCROLL:
    pgp->Command = USHORT1FROMMP(pgp->mp1);
    pgp->Notify = USHORT2FROMMP(pgp->mp2);
    if (pgp->Command != FID_VERTSCROLL && pgp->Command != FID_HORZSCROLL) command(pgp);
    *result = pgp->mresult;
    return true;
  case WM_CLOSE:
    pgp->Command = DID_CANCEL;
    pgp->Notify = 0;
    command(pgp);
    if (!(pgp->Flag & GPF_FLAG_HANDLED)) closeAction(pgp);
    *result = pgp->mresult;
    return true;
  default:
    return false;
  }
}
