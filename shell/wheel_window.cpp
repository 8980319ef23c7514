// The wheel window: a child of the main window's client that shows the
// house wheel; closing it only hides it.
#include "velorin.h"
#include "velorin_uf.h"

namespace {

// The wheel's handlers of creation, dialog initialisation, size and paint:
// the painting module acts on each as its message asks.
void PaintStep(PGPFPARMS pgp) {
  // Cleared first, so the size and dialog handlers, which return this field, answer 0 unless the
  // painting module sets it.
  pgp->mresult = 0;
  UfPaintHsWheel(pgp);
}

} // namespace

HWND CreateWndWheel(PVOID pCreateParams) {
  WinRegisterClass(habMainTask, "WndWheel", fnwpWndWheel, kClientClassStyles, 16);
  hwndFrameWndWheel = GpfCreateTemplate(ID_WNDWHEEL, hmodVelorin, hwndMainWindow,
                                        hwndMainWindow, pCreateParams, 0, 0);
  return hwndFrameWndWheel;
}

MRESULT ShowWndWheel(PVOID pCreateParams) {
  GpfExecAsyncProc(AsynShowWndWheel, pCreateParams, hmqMainTask);
  return 0;
}

void AsynShowWndWheel(PVOID pCreateParams) {
  // A zero frame handle means not yet created, or destroyed since; a window that was merely hidden
  // keeps its handle and is shown again.
  if (hwndFrameWndWheel == 0) CreateWndWheel(pCreateParams);
  GpfShowOnTop(hwndFrameWndWheel, hwndWndWheel);
}

void DismissWndWheel() {
  // Frame and client are hidden one after the other; both handles stay set for the next showing.
  WinSetWindowPos(hwndFrameWndWheel, 0, 0, 0, 0, 0, SWP_HIDE | SWP_DEACTIVATE);
  WinShowWindow(hwndWndWheel, kFalse);
}

MRESULT fnwpWndWheel(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return GpfWindowProc(hwnd, msg, mp1, mp2, ProcessWndWheel);
}

void CommandWndWheel(PGPFPARMS pgp) { GpfHandleNoCommand(pgp); }

void WmInitWndWndWheel(PGPFPARMS pgp) { PaintStep(pgp); }

void WmCreateWndWheel(PGPFPARMS pgp) { PaintStep(pgp); }

void WmSizeWndWheel(PGPFPARMS pgp) { PaintStep(pgp); }

void WmPaintWndWheel(PGPFPARMS pgp) { PaintStep(pgp); }

void WmUserWndWheel(PGPFPARMS pgp) {
  pgp->mresult = 0;
  UfInvalidate(pgp);
}

namespace {
void CloseWndWheel(PGPFPARMS) { DismissWndWheel(); }
} // namespace

MRESULT ProcessWndWheel(PGPFPARMS pgp) {
  // Every message from WM_USER up counts as a redraw request, whatever its number, and never
  // reaches the command or default handling.
  if (pgp->msg >= WM_USER) {
    WmUserWndWheel(pgp);
    return pgp->mresult;
  }
  MRESULT result;
  if (GpfProcessCommand(pgp, CommandWndWheel, CloseWndWheel, GpfDefWindowProc, &result)) return result;

  switch (pgp->msg) {
  case WM_CREATE:
    // The handles are stored before the creation step runs, so the painting module already knows
    // its window when it gets the message.
    hwndWndWheel = pgp->hwnd;
    UfSetWheelWindow(hwndWndWheel);
    hwndFrameWndWheel = GpfGetHwndFrame(pgp->hwnd);
    pgp->hab = habMainTask;
    WmCreateWndWheel(pgp);
    // A fixed 0, not mresult: a nonzero answer to WM_CREATE would stop the window's creation.
    return 0;
  case WM_INITDLG:
    // Default handling goes first and its result is dropped; the caller gets the one from the
    // painting step.
    GpfDefWindowProc(pgp->hwnd, pgp->msg, pgp->mp1, pgp->mp2);
    WmInitWndWndWheel(pgp);
    return pgp->mresult;
  case WM_SIZE:
    WmSizeWndWheel(pgp);
    return pgp->mresult;
  case WM_CHAR:
    if (VelorinKey(pgp->mp1, pgp->mp2)) return kTrue;
    break;
  case WM_PAINT:
    // The presentation space and update rectangle obtained here serve the painting step; hps is
    // valid only until WinEndPaint.
    pgp->hps = WinBeginPaint(pgp->hwnd, 0, &pgp->rcl);
    WmPaintWndWheel(pgp);
    WinEndPaint(pgp->hps);
    break;
  case WM_DESTROY:
    // With the handles zeroed, the next showing creates a new window instead of using a dead one.
    hwndFrameWndWheel = 0;
    hwndWndWheel = 0;
    UfSetWheelWindow(0);
    break;
  default:
    break;
  }
  return GpfDefWindowProc(pgp->hwnd, pgp->msg, pgp->mp1, pgp->mp2);
}
