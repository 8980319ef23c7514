// The anchor block, the message queue and message delivery. WinGetMsg
// turns desktop events into messages, queues the due timers, gives the
// oldest posted message, then WM_PAINT for the first window waiting to
// paint; only when there is none does it present and sleep.
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "win_internal.h"

namespace pm {

std::unique_ptr<State> g_state;

State &MakeState() {
  g_state = std::make_unique<State>();
  return *g_state;
}

namespace {

std::string g_backendError;
uint16_t g_sessions = 0; // WinInitialize calls, for fresh handle values
// It starts at 1 so that slot 0 never holds a window; DestroyAllWindows begins its walk there too.
size_t g_slotsMade = 1;  // window slots used by earlier sessions

constexpr HAB kHabBase = 0x48410000u;
constexpr HMQ kHmqBase = 0x484D0000u;

void DestroyAllWindows() {
  State &s = S();
  // The size is read anew on each turn because a WM_DESTROY procedure may create windows, which go
  // on the end of the table. Child windows need no visit of their own: they go with their parent.
  for (size_t i = 1; i < s.slots.size(); ++i) {
    Window *w = s.slots[i].get();
    if (w && (w->parent == HWND_DESKTOP || w->parent == HWND_OBJECT)) WinDestroyWindow(w->hwnd);
  }
}

} // namespace

bool Running() { return S().initialized; }

bool HabOk(HAB hab) { return S().initialized && hab == S().hab; }

MRESULT Send(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  Window *w = W(hwnd);
  if (!w || !w->proc) return 0;
  // The procedure's calls paint before each returns, batch or not.
  const int batch = S().paintBatch;
  S().paintBatch = 0;
  const MRESULT r = w->proc(hwnd, msg, mp1, mp2);
  S().paintBatch = batch;
  return r;
}

bool Post(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  State &s = S();
  if (s.queue.size() >= s.capacity) return false;
  s.queue.push_back(QMSG{hwnd, msg, mp1, mp2});
  return true;
}

const char *ProgramName() { return program_invocation_short_name; }

std::vector<ClientHooks> &ClientHookList() {
  // A static inside the function is built on first use, so AddClientHooks works even from the
  // initializers of globals in other sources.
  static std::vector<ClientHooks> hooks;
  return hooks;
}

void AddClientHooks(const ClientHooks &hooks) { ClientHookList().push_back(hooks); }

Backend *ActiveBackend() {
  State &s = S();
  return s.initialized ? s.backend.get() : nullptr;
}

const FrameView *TopFrameView(HWND hwnd) {
  Window *w = W(hwnd);
  return w && IsTopFrame(w) ? w : nullptr;
}

void SetDisplayResolution(LONG ppmX, LONG ppmY) {
  S().ppmX = ppmX;
  S().ppmY = ppmY;
}

} // namespace pm

using namespace pm;

const char *PmBackendError() { return g_backendError.c_str(); }

void pm::SetBackendError(const std::string &why) { g_backendError = why; }

HAB pm::StartWindowSystem(std::unique_ptr<Backend> backend) {
  g_state = std::make_unique<State>();
  State &s = *g_state;
  s.initialized = true;
  // The first session gets 0x48410001 and the second 0x48410002, so HabOk refuses a handle kept
  // from the session before.
  s.hab = kHabBase | ++g_sessions;
  s.backend = std::move(backend);
  s.backend->Resolution(&s.ppmX, &s.ppmY);
  // After a session that ended with 12 slots the table begins with 12 empty ones, and the first
  // new window takes index 12.
  s.slots.resize(g_slotsMade); // handles of an earlier session stay dead
  s.classes[WC_FRAME] = ClassRec{FrameProc, CS_SYNCPAINT};
  s.classes[WC_STATIC] = ClassRec{StaticProc, CS_SYNCPAINT};
  for (const ClientHooks &h : ClientHookList())
    if (h.initialized) h.initialized();
  RegisterMessageBoxClass();
  return s.hab;
}

BOOL WinTerminate(HAB hab) {
  if (!HabOk(hab)) return kFalse;
  // The windows go while the backend is still open, because FreeWindow calls its DestroyFrame and
  // the procedures still get WM_DESTROY.
  DestroyAllWindows();
  for (const ClientHooks &h : ClientHookList())
    if (h.terminating) h.terminating();
  State &s = S();
  s.backend->Close();
  g_slotsMade = s.slots.size();
  // An empty State takes the place of the old one, so later calls still have one to look at and
  // find nothing running.
  g_state = std::make_unique<State>();
  return kTrue;
}

HMQ WinCreateMsgQueue(HAB hab, LONG cmsg) {
  if (!HabOk(hab)) return 0;
  State &s = S();
  if (s.hmq || cmsg < 0) return 0;
  s.capacity = cmsg > 0 ? static_cast<size_t>(cmsg) : 1024;
  s.hmq = kHmqBase | (s.hab & 0xFFFF);
  return s.hmq;
}

BOOL WinDestroyMsgQueue(HMQ hmq) {
  State &s = S();
  if (!hmq || hmq != s.hmq) return kFalse;
  // While hmq is still set, a procedure handling WM_DESTROY can post; clearing the queue
  // afterwards drops those messages too.
  DestroyAllWindows();
  s.queue.clear();
  s.timers.clear();
  s.hmq = 0;
  return kTrue;
}

BOOL WinGetMsg(HAB hab, QMSG *pqmsg, HWND hwndFilter, ULONG msgFirst, ULONG msgLast) {
  if (!HabOk(hab)) return kFalse;
  State &s = S();
  if (!pqmsg || hwndFilter || msgFirst || msgLast || !s.hmq) return kFalse;
  for (;;) {
    s.backend->Pump();
    PostDueTimers(s.backend->NowMs());
    if (!s.queue.empty()) {
      *pqmsg = s.queue.front();
      s.queue.pop_front();
      // Once fetched, the timer is no longer pending, so PostDueTimers may queue its next WM_TIMER
      // even before this one is dispatched.
      if (pqmsg->msg == WM_TIMER) TimerFetched(pqmsg->hwnd, USHORT1FROMMP(pqmsg->mp1));
      return pqmsg->msg == WM_QUIT ? kFalse : kTrue;
    }
    if (HWND h = NextPaintWindow()) {
      *pqmsg = QMSG{h, WM_PAINT, 0, 0};
      return kTrue;
    }
    PresentDirty();
    // The delay is -1 without timers and 0 when one is already due. When Wait returns false the
    // caller gets WM_NULL and kFalse, which ends its loop just as WM_QUIT does.
    if (!s.backend->Wait(NextTimerDelay(s.backend->NowMs()))) {
      *pqmsg = QMSG{0, WM_NULL, 0, 0};
      return kFalse;
    }
  }
}

MRESULT WinDispatchMsg(HAB hab, const QMSG *pqmsg) {
  // A window may be destroyed between fetch and dispatch; its message is then dropped with result
  // 0.
  if (!HabOk(hab) || !pqmsg || !W(pqmsg->hwnd)) return 0;
  if (pqmsg->msg == WM_PAINT) return DeliverPaint(pqmsg->hwnd);
  return Send(pqmsg->hwnd, pqmsg->msg, pqmsg->mp1, pqmsg->mp2);
}

BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  State &s = S();
  if (!s.hmq || (hwnd && !W(hwnd))) return kFalse; // a queue exists only while the system runs
  return Post(hwnd, msg, mp1, mp2) ? kTrue : kFalse;
}

MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return Send(hwnd, msg, mp1, mp2);
}
