// The headless backend: no display. Frames keep their pictures offscreen,
// desktop events come from the PmHeadless* calls, time from
// PmHeadlessAdvance, message boxes go to standard error.
#include <cstdio>
#include <deque>

#include "backend.h"

namespace pm {

namespace {

// Replaces the desktop with an event queue and a hand-moved clock. The PmHeadless input calls
// append to the active backend's queue, and nothing reaches HandleDesktopEvent until Pump drains
// it. With no headless backend active, those calls change nothing. The resolution is the
// exception: it lives in these two globals, so it can be set before a backend exists.
LONG g_ppmX = PS_DEFAULT_PELS_PER_METRE, g_ppmY = PS_DEFAULT_PELS_PER_METRE; // pels per metre

class HeadlessBackend final : public Backend {
public:
  PmBackend Which() const override { return PmBackend::kHeadless; }
  bool Open(std::string *) override { return true; }
  void Close() override {
    events_.clear();
    hook_ = nullptr;
  }
  SIZEL DesktopSize() override { return SIZEL{1280, 1024}; }
  void Resolution(LONG *x, LONG *y) override {
    *x = g_ppmX;
    *y = g_ppmY;
  }
  uint64_t NowMs() override { return now_; }
  bool CreateFrame(FrameView *, std::string *) override { return true; }
  void Pump() override {
    while (!events_.empty()) {
      // The event is copied and popped before it is handled, so events queued by the handling
      // itself join the end and are drained in this same call.
      DesktopEvent ev = events_.front();
      events_.pop_front();
      HandleDesktopEvent(ev);
    }
  }
  // Never sleeps: the timeout is ignored. Pending events win; only on an empty queue is the idle
  // hook called, and its result becomes the answer, false without a hook.
  bool Wait(int64_t) override { return !events_.empty() || (hook_ && hook_(hookCtx_)); }
  bool MessageBox(const char *text, const char *title, ULONG, FrameView *) override {
    if (drawBoxes_) return false;
    std::fprintf(stderr, "%s: %s\n", title, text);
    std::fflush(stderr);
    return true;
  }

  std::deque<DesktopEvent> events_;
  uint64_t now_ = 0; // ms since WinInitialize
  PFNPMIDLE hook_ = nullptr;
  PVOID hookCtx_ = nullptr;
  bool drawBoxes_ = false;
};

HeadlessBackend *Headless() {
  Backend *b = ActiveBackend();
  // The static_cast checks nothing itself, so Which() must be asked first.
  return b && b->Which() == PmBackend::kHeadless ? static_cast<HeadlessBackend *>(b) : nullptr;
}

BOOL InjectFor(HWND frame, DesktopEvent ev) {
  HeadlessBackend *b = Headless();
  // The frame is checked when the event is queued, not again when Pump hands it on.
  if (!b || !TopFrameView(frame)) return kFalse;
  ev.frame = frame;
  b->events_.push_back(ev);
  return kTrue;
}

} // namespace

std::unique_ptr<Backend> MakeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

} // namespace pm

using namespace pm;
using K = DesktopEvent::Kind;

BOOL PmHeadlessClose(HWND hwndFrame) { return InjectFor(hwndFrame, {K::kClose}); }
BOOL PmHeadlessMinimize(HWND hwndFrame) { return InjectFor(hwndFrame, {K::kMinimize}); }
BOOL PmHeadlessRestore(HWND hwndFrame) { return InjectFor(hwndFrame, {K::kRestore}); }

BOOL PmHeadlessResize(HWND hwndFrame, LONG cx, LONG cy) {
  if (cx <= 0 || cy <= 0) return kFalse;
  return InjectFor(hwndFrame, {.kind = K::kResize, .cx = cx, .cy = cy});
}

BOOL PmHeadlessKey(HWND hwndFrame, USHORT vk, USHORT ch, USHORT flags) {
  const auto kept = static_cast<USHORT>(flags & (KC_SHIFT | KC_CTRL | KC_ALT | KC_KEYUP));
  return InjectFor(hwndFrame, {.kind = K::kKey, .vk = vk, .ch = ch, .flags = kept});
}

BOOL PmHeadlessMouseMove(HWND hwndFrame, LONG x, LONG y) {
  return InjectFor(hwndFrame, {.kind = K::kMouseMove, .x = x, .y = y});
}

BOOL PmHeadlessClick(HWND hwndFrame, LONG x, LONG y) {
  if (!InjectFor(hwndFrame, {.kind = K::kButton, .x = x, .y = y})) return kFalse;
  // A click is two queued events at one point, the release marked by KC_KEYUP.
  return InjectFor(hwndFrame, {.kind = K::kButton, .x = x, .y = y, .flags = KC_KEYUP});
}

BOOL PmHeadlessDrawMessageBoxes(BOOL fDraw) {
  HeadlessBackend *b = Headless();
  if (b) b->drawBoxes_ = fDraw != kFalse;
  return b ? kTrue : kFalse;
}

void PmHeadlessAdvance(ULONG ms) {
  // Time moves in one jump: from 500, advancing by 1000 calls PostDueTimers once, with 1500.
  if (HeadlessBackend *b = Headless()) PostDueTimers(b->now_ += ms);
}

BOOL PmHeadlessSetResolution(LONG pelsPerMetreX, LONG pelsPerMetreY) {
  if (pelsPerMetreX <= 0 || pelsPerMetreY <= 0) return kFalse;
  g_ppmX = pelsPerMetreX;
  g_ppmY = pelsPerMetreY;
  if (Headless()) SetDisplayResolution(g_ppmX, g_ppmY);
  return kTrue;
}

void PmHeadlessSetIdleHook(PFNPMIDLE hook, PVOID ctx) {
  if (HeadlessBackend *b = Headless()) {
    b->hook_ = hook;
    b->hookCtx_ = ctx;
  }
}
