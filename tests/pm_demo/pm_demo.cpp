// A small program on our window layer: one frame built from a template with
// a static text, a timer-driven counter, a bitmap static and a child frame
// that paints a picture; the children follow the frame's size in
// proportion. Runs on the desktop (SDL2) or headless.
//
//   pm_demo [--headless] [--interval MS] [--ticks N] [--resize WxH]
//           [--snapshot FILE] [--message TEXT]
//
// --interval  timer interval in ms (default 1000)
// --ticks     end after N timer ticks (default: run until closed; headless: 3)
// --resize    headless: after the ticks, the desktop resizes the frame to W x H pels
// --snapshot  write the frame's picture (PNG, or SVG for *.svg) before closing
// --message   first show a message box with TEXT, titled "PM Demo Message"
//
// Prints "pm_demo: WM_CLOSE" when the close request arrives and
// "pm_demo: ticks N" at the end; exit status 0, or 1 when the display cannot
// be opened.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "pm.h"

namespace {

constexpr ULONG kFrameTemplate = 100;
constexpr ULONG kBoxTemplate = 120;
constexpr ULONG kStripesBitmap = 110;
constexpr USHORT kIdHello = 101, kIdLabel = 102, kIdCounter = 103, kIdLogo = 104;
constexpr ULONG kTimerId = 1;

struct Options {
  bool headless = false;
  ULONG interval = 1000; // ms
  long ticks = -1;       // -1: until closed
  LONG resizeCx = 0, resizeCy = 0;
  const char *snapshot = nullptr;
  const char *message = nullptr;
};

Options g_opt;
HAB g_hab = 0;
HWND g_frame = 0, g_client = 0;
long g_count = 0;
bool g_resized = false, g_snapped = false, g_closeSent = false;

// 16-colour stripes, 32 x 16 pels: each column of 2 pels one palette colour.
BYTE g_stripePels[16 * 16];

MRESULT BoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg != WM_PAINT) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  RECTL area, all;
  HPS hps = WinBeginPaint(hwnd, nullptr, &area);
  WinQueryWindowRect(hwnd, &all);
  WinFillRect(hps, &all, CLR_DARKBLUE);
  const LONG r = std::min(all.xRight, all.yTop) / 4;
  POINTL centre{all.xRight / 2, all.yTop / 2};
  ARCPARAMS arc{r, r, 0, 0};
  GpiSetArcParams(hps, &arc);
  GpiMove(hps, &centre);
  GpiSetColor(hps, CLR_YELLOW);
  GpiFullArc(hps, DRO_FILL, MAKEFIXED(1, 0));
  WinEndPaint(hps);
  return 0;
}

MRESULT ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
  case WM_INITDLG: {
    WinStartTimer(g_hab, hwnd, kTimerId, g_opt.interval);
    HWND box = GpfCreateTemplate(kBoxTemplate, 0, hwnd, hwnd, nullptr, 0, 0);
    WinShowWindow(WinWindowFromID(box, FID_CLIENT), kTrue);
    WinShowWindow(box, kTrue);
    return 0;
  }
  case WM_TIMER: {
    ++g_count;
    WinSetDlgItemText(hwnd, kIdCounter, std::to_string(g_count).c_str());
    if (!g_opt.headless && g_opt.ticks >= 0 && g_count >= g_opt.ticks)
      WinPostMsg(hwnd, WM_CLOSE, 0, 0);
    return 0;
  }
  case WM_SIZE:
    GpfAdjustControlSize(hwnd, mp1, mp2);
    return 0;
  case WM_PAINT: {
    RECTL area;
    HPS hps = WinBeginPaint(hwnd, nullptr, &area);
    WinFillRect(hps, &area, SYSCLR_WINDOW);
    WinEndPaint(hps);
    return 0;
  }
  case WM_ERASEBACKGROUND: return 0;
  case WM_CLOSE:
    std::printf("pm_demo: WM_CLOSE\n");
    std::fflush(stdout);
    WinPostMsg(hwnd, WM_QUIT, 0, 0);
    return 0;
  case WM_DESTROY: WinStopTimer(g_hab, hwnd, kTimerId); return 0;
  default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

// Headless script, run whenever nothing else can happen: the ticks, the
// resize, the snapshot, then the close request.
BOOL Idle(PVOID) {
  if (g_count < g_opt.ticks && PmHeadlessNextTimer() >= 0) {
    PmHeadlessAdvance(static_cast<ULONG>(PmHeadlessNextTimer()));
    return kTrue;
  }
  if (g_opt.resizeCx > 0 && !g_resized) {
    g_resized = true;
    return PmHeadlessResize(g_frame, g_opt.resizeCx, g_opt.resizeCy);
  }
  if (g_opt.snapshot && !g_snapped) {
    g_snapped = true;
    if (!PmSnapshotFrame(g_frame, g_opt.snapshot))
      std::fprintf(stderr, "pm_demo: cannot write %s\n", g_opt.snapshot);
  }
  if (!g_closeSent) {
    g_closeSent = true;
    return PmHeadlessClose(g_frame);
  }
  return kFalse;
}

void RegisterResources() {
  PmBitmap stripes{32, 16, {}, g_stripePels};
  for (int i = 0; i < 16; ++i) stripes.palette[i] = GpiColorRgb(i == 0 ? CLR_WHITE : i);
  for (int row = 0; row < 16; ++row)
    for (int b = 0; b < 16; ++b) g_stripePels[row * 16 + b] = static_cast<BYTE>((b << 4) | b);
  PmRegisterBitmap(kStripesBitmap, &stripes);

  static const GpfControl controls[] = {
      {kIdHello, GpfControlKind::kStaticText, "Hello from the window layer", 0, 4, 100, 92, 10,
       WS_VISIBLE | DT_LEFT | DT_VCENTER, "10.Helvetica", CLR_DARKBLUE, SYSCLR_WINDOW},
      {kIdLabel, GpfControlKind::kStaticText, "Ticks", 0, 4, 86, 40, 10,
       WS_VISIBLE | DT_LEFT | DT_VCENTER, "10.Helvetica", CLR_DARKBLUE, SYSCLR_WINDOW},
      {kIdCounter, GpfControlKind::kStaticText, "0", 0, 48, 86, 40, 10,
       WS_VISIBLE | DT_LEFT | DT_VCENTER, "10.Courier Bold", CLR_DARKPINK, SYSCLR_WINDOW},
      {kIdLogo, GpfControlKind::kStaticBitmap, nullptr, kStripesBitmap, 4, 20, 60, 30, WS_VISIBLE,
       nullptr, GPF_NOCOLOR, GPF_NOCOLOR},
  };
  static const GpfTemplate frame{100, "PM Demo", 20, 20, 200, 120,
                                 WS_CLIPSIBLINGS | FS_SIZEBORDER,
                                 FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_NOBYTEALIGN,
                                 "DemoClient", 0, nullptr, GPF_NOCOLOR, SYSCLR_WINDOW, controls,
                                 sizeof controls / sizeof controls[0]};
  static const GpfTemplate box{120, nullptr, 100, 10, 92, 90, WS_CLIPSIBLINGS | WS_SYNCPAINT | FS_BORDER,
                               FCF_NOBYTEALIGN, "DemoBox", 0, nullptr, GPF_NOCOLOR, GPF_NOCOLOR,
                               nullptr, 0};
  GpfRegisterTemplate(kFrameTemplate, &frame);
  GpfRegisterTemplate(kBoxTemplate, &box);
}

bool ParseArgs(int argc, char **argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool more = i + 1 < argc;
    if (a == "--headless") {
      g_opt.headless = true;
    } else if (a == "--interval" && more) {
      g_opt.interval = static_cast<ULONG>(std::strtoul(argv[++i], nullptr, 10));
    } else if (a == "--ticks" && more) {
      g_opt.ticks = std::strtol(argv[++i], nullptr, 10);
    } else if (a == "--resize" && more) {
      if (std::sscanf(argv[++i], "%dx%d", &g_opt.resizeCx, &g_opt.resizeCy) != 2) return false;
    } else if (a == "--snapshot" && more) {
      g_opt.snapshot = argv[++i];
    } else if (a == "--message" && more) {
      g_opt.message = argv[++i];
    } else {
      return false;
    }
  }
  if (g_opt.headless && g_opt.ticks < 0) g_opt.ticks = 3;
  return true;
}

} // namespace

int main(int argc, char **argv) {
  if (!ParseArgs(argc, argv)) {
    std::fprintf(stderr, "usage: pm_demo [--headless] [--interval MS] [--ticks N] "
                         "[--resize WxH] [--snapshot FILE] [--message TEXT]\n");
    return 2;
  }
  if (g_opt.headless) PmSelectBackend(PM_BACKEND_HEADLESS);
  g_hab = WinInitialize(0);
  if (!g_hab) {
    std::fprintf(stderr, "pm_demo: %s\n", PmBackendError());
    return 1;
  }
  HMQ hmq = WinCreateMsgQueue(g_hab, 0);
  WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, kFalse));
  if (g_opt.message)
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, g_opt.message, "PM Demo Message", 1,
                  MB_OK | MB_MOVEABLE);
  RegisterResources();
  WinRegisterClass(g_hab, "DemoClient", ClientProc, CS_SIZEREDRAW | CS_SYNCPAINT, 16);
  WinRegisterClass(g_hab, "DemoBox", BoxProc, CS_SIZEREDRAW, 16);
  g_frame = GpfCreateTemplate(kFrameTemplate, 0, HWND_DESKTOP, HWND_DESKTOP, nullptr, 0, 0);
  g_client = WinWindowFromID(g_frame, FID_CLIENT);
  if (!g_frame || !g_client) {
    std::fprintf(stderr, "pm_demo: cannot create the window\n");
    return 1;
  }
  SWCNTRL sw{};
  sw.hwnd = g_frame;
  std::snprintf(sw.szSwtitle, sizeof sw.szSwtitle, "PM Demo");
  WinAddSwitchEntry(&sw);
  WinSetWindowPos(g_frame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
  WinShowWindow(g_client, kTrue);
  if (g_opt.headless) PmHeadlessSetIdleHook(Idle, nullptr);

  QMSG qmsg;
  while (WinGetMsg(g_hab, &qmsg, 0, 0, 0)) WinDispatchMsg(g_hab, &qmsg);

  if (!g_opt.headless && g_opt.snapshot && !PmSnapshotFrame(g_frame, g_opt.snapshot))
    std::fprintf(stderr, "pm_demo: cannot write %s\n", g_opt.snapshot);
  WinDestroyWindow(g_frame);
  WinDestroyMsgQueue(hmq);
  WinTerminate(g_hab);
  std::printf("pm_demo: ticks %ld\n", g_count);
  return 0;
}
