// The headless backend: no display. Frames keep their pictures offscreen,
// desktop events come from the PmHeadless* calls, time from
// PmHeadlessAdvance, message boxes go to standard error.
//
// Supported: everything of backend.h; PmHeadlessClose, PmHeadlessResize,
// PmHeadlessMinimize, PmHeadlessRestore, PmHeadlessKey,
// PmHeadlessMouseMove, PmHeadlessClick, PmHeadlessDrawMessageBoxes, PmHeadlessAdvance,
// PmHeadlessSetResolution,
// PmHeadlessSetIdleHook.
#include <cstdio>
#include <deque>

#include "backend.h"

namespace pm {

namespace {

LONG g_ppmX = PS_DEFAULT_PELS_PER_METRE, g_ppmY = PS_DEFAULT_PELS_PER_METRE; // pels per metre
constexpr LONG kDesktopCx = 1280, kDesktopCy = 1024; // pels

class HeadlessBackend final : public Backend {
public:
  PmBackend Which() const override { return PmBackend::kHeadless; }
  bool Open(std::string *) override { return true; }
  void Close() override {
    events_.clear();
    hook_ = nullptr;
    hookCtx_ = nullptr;
  }
  SIZEL DesktopSize() override { return SIZEL{kDesktopCx, kDesktopCy}; }
  void Resolution(LONG *x, LONG *y) override {
    *x = g_ppmX;
    *y = g_ppmY;
  }
  uint64_t NowMs() override { return now_; }
  bool CreateFrame(FrameView *, std::string *) override { return true; }
  void DestroyFrame(FrameView *) override {}
  void ShowFrame(FrameView *, bool) override {}
  void PlaceFrame(FrameView *) override {}
  void RaiseFrame(FrameView *) override {}
  void SetTitle(FrameView *, const char *) override {}
  void SetMinimumSize(FrameView *) override {}
  void Present(FrameView *) override {}
  void Pump() override {
    while (!events_.empty()) {
      DesktopEvent ev = events_.front();
      events_.pop_front();
      HandleDesktopEvent(ev);
    }
  }
  bool Wait(int64_t) override {
    if (!events_.empty()) return true;
    return hook_ && hook_(hookCtx_);
  }
  bool MessageBox(const char *text, const char *title, ULONG, FrameView *) override {
    if (drawBoxes_) return false;
    std::fprintf(stderr, "%s: %s\n", title, text);
    std::fflush(stderr);
    return true;
  }
  void SetPointer(LONG) override {}

  void Inject(const DesktopEvent &ev) { events_.push_back(ev); }
  void Advance(uint64_t ms) { now_ += ms; }
  void SetHook(PFNPMIDLE hook, PVOID ctx) {
    hook_ = hook;
    hookCtx_ = ctx;
  }
  void DrawBoxes(bool draw) { drawBoxes_ = draw; }

private:
  std::deque<DesktopEvent> events_;
  uint64_t now_ = 0; // ms since WinInitialize
  PFNPMIDLE hook_ = nullptr;
  PVOID hookCtx_ = nullptr;
  bool drawBoxes_ = false;
};

HeadlessBackend *Headless() {
  Backend *b = ActiveBackend();
  if (!b || b->Which() != PmBackend::kHeadless) return nullptr;
  return static_cast<HeadlessBackend *>(b);
}

BOOL InjectFor(HWND frame, DesktopEvent ev) {
  HeadlessBackend *b = Headless();
  if (!b || !TopFrameView(frame)) return kFalse;
  ev.frame = frame;
  b->Inject(ev);
  return kTrue;
}

} // namespace

std::unique_ptr<Backend> MakeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

} // namespace pm

using namespace pm;
using K = DesktopEvent::Kind;

BOOL PmHeadlessClose(HWND hwndFrame) { return InjectFor(hwndFrame, DesktopEvent{K::kClose}); }

BOOL PmHeadlessResize(HWND hwndFrame, LONG cx, LONG cy) {
  if (cx <= 0 || cy <= 0) return kFalse;
  DesktopEvent ev{K::kResize};
  ev.cx = cx;
  ev.cy = cy;
  return InjectFor(hwndFrame, ev);
}

BOOL PmHeadlessMinimize(HWND hwndFrame) { return InjectFor(hwndFrame, DesktopEvent{K::kMinimize}); }

BOOL PmHeadlessRestore(HWND hwndFrame) { return InjectFor(hwndFrame, DesktopEvent{K::kRestore}); }

BOOL PmHeadlessKey(HWND hwndFrame, USHORT vk, USHORT ch, USHORT flags) {
  DesktopEvent ev{K::kKey};
  ev.vk = vk;
  ev.ch = ch;
  ev.flags = static_cast<USHORT>(flags & (KC_SHIFT | KC_CTRL | KC_ALT | KC_KEYUP));
  return InjectFor(hwndFrame, ev);
}

BOOL PmHeadlessMouseMove(HWND hwndFrame, LONG x, LONG y) {
  DesktopEvent ev{K::kMouseMove};
  ev.x = x;
  ev.y = y;
  return InjectFor(hwndFrame, ev);
}

BOOL PmHeadlessClick(HWND hwndFrame, LONG x, LONG y) {
  DesktopEvent ev{K::kButton};
  ev.x = x;
  ev.y = y;
  if (!InjectFor(hwndFrame, ev)) return kFalse;
  ev.flags = KC_KEYUP;
  return InjectFor(hwndFrame, ev);
}

BOOL PmHeadlessDrawMessageBoxes(BOOL fDraw) {
  HeadlessBackend *b = Headless();
  if (!b) return kFalse;
  b->DrawBoxes(fDraw != kFalse);
  return kTrue;
}

void PmHeadlessAdvance(ULONG ms) {
  HeadlessBackend *b = Headless();
  if (!b) return;
  b->Advance(ms);
  PostDueTimers(b->NowMs());
}

BOOL PmHeadlessSetResolution(LONG pelsPerMetreX, LONG pelsPerMetreY) {
  if (pelsPerMetreX <= 0 || pelsPerMetreY <= 0) return kFalse;
  g_ppmX = pelsPerMetreX;
  g_ppmY = pelsPerMetreY;
  if (Headless()) SetDisplayResolution(g_ppmX, g_ppmY);
  return kTrue;
}

void PmHeadlessSetIdleHook(PFNPMIDLE hook, PVOID ctx) {
  if (HeadlessBackend *b = Headless()) b->SetHook(hook, ctx);
}
