// The kit's thread services and the operations that do nothing here.
//
// Supported: GpfP2CLevel, GpfInitThread, GpfExecAsyncProc, GpfGetHwndFrame,
// GpfSendMsgInformation, GpfMeasureItem, GpfDrawItem.
#include "gpf.h"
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

BOOL GpfInitThread(HAB hab, HMQ hmq) {
  if (!HabOk(hab)) return kFalse;
  if (!hmq || hmq != S().hmq) return kFalse;
  Kit().hab = hab;
  Kit().hmq = hmq;
  return kTrue;
}

BOOL GpfExecAsyncProc(PFNGPFASYNC proc, PVOID arg, HMQ hmq) {
  State &s = S();
  if (!proc || !s.initialized || !hmq || hmq != s.hmq) return kFalse;
  proc(arg);
  return kTrue;
}

HWND GpfGetHwndFrame(HWND hwnd) {
  Window *w = W(hwnd);
  if (!w) return 0;
  if (w->id == FID_CLIENT && W(w->parent)) return w->parent;
  return hwnd;
}

MRESULT GpfSendMsgInformation(PGPFPARMS, ULONG) { return 0; }
MRESULT GpfMeasureItem(PGPFPARMS) { return 0; }
MRESULT GpfDrawItem(PGPFPARMS) { return 0; }
