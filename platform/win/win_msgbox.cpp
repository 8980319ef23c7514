// The message box of our own: a small frame with the text, the title and
// an OK button, run in a nested message loop until OK is clicked, Enter,
// Space or Esc is pressed or the desktop asks to close it.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "gpi_cairo.h"
#include "win_internal.h"

namespace pm {

namespace {

// Measures the text, sizes a frame and its client to fit, and pumps messages until the box is
// done. The Box is a local of RunMessageBox that BoxProc reaches through the client's QWL_USER
// pointer: BoxProc sets done, the loop reads it. The class has to be registered before a box can
// run. While the loop runs, s.modal names the frame, which makes HandleDesktopEvent drop input for
// other frames.
constexpr const char *kBoxClass = "#msgbox";
constexpr LONG kMargin = 16;                   // pels around the text and the button
constexpr LONG kButtonCx = 80, kButtonCy = 26; // pels
constexpr LONG kMinCx = 240;                   // pels

struct Box {
  std::vector<std::string> lines;
  LONG lineHeight = 16; // pels
  // In client pels, y up; the right and top edges lie just outside it.
  RECTL button{0, 0, 0, 0};
  bool done = false;
};

void Paint(HWND hwnd, const Box &box) {
  RECTL area, all;
  HPS hps = WinBeginPaint(hwnd, 0, &area);
  if (!hps) return;
  WinQueryWindowRect(hwnd, &all);
  PsFillRect(hps, &all, SYSCLR_WINDOW);
  GpiSetTextAlignment(hps, TA_LEFT, TA_TOP);
  POINTL pt{kMargin, all.yTop - 1 - kMargin};
  for (const std::string &line : box.lines) {
    GpiCharStringAt(hps, &pt, static_cast<LONG>(line.size()), line.c_str());
    pt.y -= box.lineHeight;
  }
  const RECTL &b = box.button;
  PsFillRect(hps, &b, CLR_DARKGRAY);
  // One pel smaller on each side, so the dark rectangle beneath stays visible as the border.
  const RECTL face{b.xLeft + 1, b.yBottom + 1, b.xRight - 1, b.yTop - 1};
  PsFillRect(hps, &face, CLR_PALEGRAY);
  GpiSetTextAlignment(hps, TA_CENTER, TA_HALF);
  POINTL mid{(b.xLeft + b.xRight - 1) / 2, (b.yBottom + b.yTop - 1) / 2};
  GpiCharStringAt(hps, &mid, 2, "OK");
  WinEndPaint(hps);
}

MRESULT BoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  auto *box = static_cast<Box *>(WinQueryWindowPtr(hwnd, QWL_USER));
  // Without a Box, as during destruction after RunMessageBox clears the pointer, default
  // processing takes over.
  if (!box) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  switch (msg) {
  case WM_PAINT: Paint(hwnd, *box); return 0;
  case WM_CHAR: {
    const USHORT flags = USHORT1FROMMP(mp1), vk = USHORT2FROMMP(mp2);
    // Ignoring releases keeps the key that opened the box from closing it when let go.
    if ((flags & KC_KEYUP) || !(flags & KC_VIRTUALKEY)) return kFalse;
    if (vk != VK_NEWLINE && vk != VK_ENTER && vk != VK_SPACE && vk != VK_ESC) return kFalse;
    box->done = true;
    return kTrue;
  }
  case WM_BUTTON1UP: {
    const LONG x = SHORT1FROMMP(mp1), y = SHORT2FROMMP(mp1);
    const RECTL &b = box->button;
    if (x >= b.xLeft && x < b.xRight && y >= b.yBottom && y < b.yTop) box->done = true;
    return kTrue;
  }
  // Default processing would post WM_QUIT and end the program's own loop too.
  case WM_CLOSE: box->done = true; return 0;
  // Stops F1 here; by default it would go on to the frame and its help hooks.
  case WM_HELP: return 0;
  default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

} // namespace

void RegisterMessageBoxClass() { S().classes[kBoxClass] = ClassRec{BoxProc, CS_SYNCPAINT}; }

void RunMessageBox(const char *text, const char *title, Window *owner) {
  State &s = S();
  Box box;
  PsFontMetrics m;
  if (PsQueryFontMetrics(PS_DEFAULT_FONT, s.ppmX, s.ppmY, &m))
    box.lineHeight = static_cast<LONG>(std::ceil(m.maxBaselineExt));
  double width = 0;
  // Splits at newlines, keeping empty lines: "ab\n" gives "ab" and "", and an empty text gives one
  // empty line.
  for (const char *p = text;; ++p) {
    const char *end = std::strchr(p, '\n');
    box.lines.emplace_back(p, end ? end : p + std::strlen(p));
    double w = 0, h = 0;
    const std::string &line = box.lines.back();
    if (PsQueryTextExtent(PS_DEFAULT_FONT, s.ppmX, s.ppmY, static_cast<LONG>(line.size()),
                          line.c_str(), &w, &h))
      width = std::max(width, w);
    if (!(p = end)) break;
  }
  const LONG cx = std::max<LONG>(kMinCx, static_cast<LONG>(std::ceil(width)) + 2 * kMargin);
  // Margins below the button, between it and the text, and above the text: one line of 16 pels
  // gives 48 + 16 + 26 = 90.
  const LONG cy = 3 * kMargin + static_cast<LONG>(box.lines.size()) * box.lineHeight + kButtonCy;
  box.button =
      RECTL{(cx - kButtonCx) / 2, kMargin, (cx - kButtonCx) / 2 + kButtonCx, kMargin + kButtonCy};
  // Centred on the owner's frame, else on the desktop.
  const bool on = owner && W(owner->hwnd);
  const SIZEL around = on ? SIZEL{owner->cx, owner->cy} : s.backend->DesktopSize();
  const LONG x = (on ? owner->x : 0) + (around.cx - cx) / 2,
             y = (on ? owner->y : 0) + (around.cy - cy) / 2;
  const HWND prevModal = s.modal, prevFocus = s.focus;
  ULONG fcf = FCF_TITLEBAR | FCF_SYSMENU;
  const HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, title, 0, x, y, cx, cy, 0, HWND_TOP, 0,
                                     &fcf, nullptr);
  const HWND client = frame ? WinCreateWindow(frame, kBoxClass, "", WS_VISIBLE, 0, 0, 0, 0, frame,
                                              HWND_TOP, FID_CLIENT, nullptr, nullptr)
                            : 0;
  if (!client) {
    WinDestroyWindow(frame);
    return;
  }
  // Set before the frame is shown, as showing can paint at once and Paint needs the Box.
  WinSetWindowPtr(client, QWL_USER, &box);
  s.modal = frame;
  WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
  WinInvalidateRect(client, nullptr, kFalse);
  QMSG q{};
  bool quit = false;
  while (!box.done && W(client)) {
    if (!WinGetMsg(s.hab, &q, 0, 0, 0)) {
      quit = q.msg == WM_QUIT;
      break;
    }
    WinDispatchMsg(s.hab, &q);
  }
  // Cleared before the windows go, so that no late message reaches the local Box.
  WinSetWindowPtr(client, QWL_USER, nullptr);
  WinDestroyWindow(frame);
  // Boxes can nest, so an outer box still alive becomes the modal one again.
  s.modal = W(prevModal) ? prevModal : 0;
  if (W(prevFocus)) s.focus = prevFocus;
  // The nested loop has consumed the WM_QUIT; posting it again lets the outer loop end as well.
  if (quit) Post(q.hwnd, WM_QUIT, q.mp1, q.mp2);
}

} // namespace pm
