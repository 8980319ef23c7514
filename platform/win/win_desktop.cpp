// The desktop side: the one place where desktop events become messages
// (close, size, move, minimize and restore, exposure, keys, the mouse, the
// wheel, activation, a lost display), the message box, the mouse pointer
// and the switch list. While a message box waits, input for other frames
// is dropped.
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "win_internal.h"

namespace pm {

namespace {

// The window to get keys: the focus window when it lies in the frame, else
// the frame's client, else the frame.
HWND KeyTarget(Window *frame) {
  return Contains(frame, S().focus) ? S().focus : ClientOrSelf(frame);
}

// The deepest showing window of frame's tree at (x, y) (frame pels, y up),
// with the point in its coordinates.
HWND WindowAt(Window *frame, LONG x, LONG y, LONG *lx, LONG *ly) {
  Window *w = frame;
  for (bool descended = true; descended;) {
    descended = false;
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
      Window *c = W(*it);
      if (c && (c->style & WS_VISIBLE) && x >= c->x && x < c->x + c->cx && y >= c->y &&
          y < c->y + c->cy) {
        x -= c->x;
        y -= c->y;
        w = c;
        descended = true;
        break;
      }
    }
  }
  *lx = x;
  *ly = y;
  return w->hwnd;
}

void Minimize(Window *frame) {
  if (frame->minimized) return;
  PaintBatch batch;
  const HWND h = frame->hwnd;
  if (Window *client = ClientOf(frame)) {
    Show(client, false);
    if ((client = ClientOf(W(h)))) SetPos(client, 0, 0, 0, 0, 0, SWP_SIZE);
  }
  if ((frame = W(h))) frame->minimized = true;
}

void Restore(Window *frame) {
  if (!frame->minimized) return;
  PaintBatch batch;
  const HWND h = frame->hwnd;
  frame->minimized = false;
  LayoutClient(frame);
  if (Window *client = ClientOf(W(h))) Show(client, true);
  if ((frame = W(h))) Invalidate(frame, nullptr, true);
}

} // namespace

void HandleDesktopEvent(const DesktopEvent &ev) {
  using K = DesktopEvent::Kind;
  if (ev.kind == K::kDisplayLost || ev.kind == K::kDismissed) {
    // A lost display ends the program with status 1; the desktop's way of
    // closing every window at once (xkill) as a close, with 0. Nothing of
    // ours is half written: files are written within a message.
    const bool lost = ev.kind == K::kDisplayLost;
    std::fflush(stdout);
    if (lost) std::fprintf(stderr, "%s: the connection to the display was lost\n", ProgramName());
    std::fflush(stderr);
    _exit(lost ? 1 : 0);
  }
  Window *frame = W(ev.frame);
  if (!frame || !IsTopFrame(frame)) return;
  const bool input = ev.kind == K::kClose || ev.kind == K::kKey || ev.kind == K::kMouseMove ||
                     ev.kind == K::kButton || ev.kind == K::kWheel;
  if (input && W(S().modal) && ev.frame != S().modal) return; // a message box waits
  LONG lx = 0, ly = 0;                                        // the mouse's window and place in it
  const HWND target = ev.kind == K::kMouseMove || ev.kind == K::kButton || ev.kind == K::kWheel
                          ? WindowAt(frame, ev.x, ev.y, &lx, &ly)
                          : 0;
  switch (ev.kind) {
  case K::kGone:
    // Closed as if asked, even while a message box waits: a box waiting
    // for a window that is gone is closed first.
    if (Window *box = W(S().modal); box && box != frame) Post(ClientOrSelf(box), WM_CLOSE, 0, 0);
    [[fallthrough]];
  case K::kClose: Post(ClientOrSelf(frame), WM_CLOSE, 0, 0); break;
  case K::kResize:
    if (ev.cx > 0 && ev.cy > 0) SetPos(frame, 0, 0, 0, ev.cx, ev.cy, SWP_SIZE, true);
    break;
  case K::kMove: SetPos(frame, 0, ev.x, ev.y, 0, 0, SWP_MOVE, true); break;
  case K::kNewPicture: ResizeSurface(frame); break;
  case K::kMinimize: Minimize(frame); break;
  case K::kRestore: Restore(frame); break;
  case K::kExpose:
    if (IsShowing(frame)) PresentFrame(frame, true);
    break;
  case K::kKey: {
    const HWND keys = KeyTarget(frame);
    const bool up = (ev.flags & KC_KEYUP) != 0;
    if (ev.vk == VK_F1 && !(ev.flags & (KC_ALT | KC_CTRL))) {
      if (!up) Post(keys, WM_HELP, 0, MPFROM2SHORT(CMDSRC_ACCELERATOR, kFalse));
    } else if (ev.vk == VK_F4 && (ev.flags & KC_ALT)) {
      if (!up)
        Post(frame->hwnd, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE),
             MPFROM2SHORT(CMDSRC_ACCELERATOR, kFalse));
    } else {
      USHORT flags = ev.flags;
      if (ev.vk) flags |= KC_VIRTUALKEY;
      if (ev.ch) flags |= KC_CHAR;
      Post(keys, WM_CHAR, MPFROM2SHORT(flags, 1 | (ev.scan << 8)), MPFROM2SHORT(ev.ch, ev.vk));
    }
    break;
  }
  case K::kMouseMove: {
    State &s = S();
    // Moves not yet fetched fold into the latest, as the desktop would.
    if (!s.queue.empty() && s.queue.back().msg == WM_MOUSEMOVE && s.queue.back().hwnd == target) {
      s.queue.back().mp1 = MPFROM2SHORT(lx, ly);
    } else if (s.queue.size() < s.capacity) {
      s.queue.push_back(QMSG{target, WM_MOUSEMOVE, MPFROM2SHORT(lx, ly), 0});
    }
    break;
  }
  case K::kButton:
    Post(target, (ev.flags & KC_KEYUP) ? WM_BUTTON1UP : WM_BUTTON1DOWN, MPFROM2SHORT(lx, ly), 0);
    break;
  case K::kWheel: {
    const USHORT command = ev.cy > 0 ? SB_LINEUP : SB_LINEDOWN;
    for (LONG n = 0; n < 3 * std::abs(ev.cy); ++n)
      Post(target, WM_VSCROLL, 0, MPFROM2SHORT(0, command));
    break;
  }
  case K::kFocus:
    if (!Contains(frame, S().focus)) SetFocusTo(ClientOrSelf(frame));
    break;
  case K::kDisplayLost:
  case K::kDismissed: break;
  }
}

} // namespace pm

using namespace pm;

ULONG WinMessageBox(HWND hwndParent, HWND hwndOwner, const char *pszText, const char *pszCaption,
                    ULONG idWindow, ULONG flStyle) {
  (void)idWindow;
  State &s = S();
  if (!Running()) return MBID_ERROR;
  auto okWindow = [](HWND h) { return h == 0 || h == HWND_DESKTOP || W(h) != nullptr; };
  if (!okWindow(hwndParent) || !okWindow(hwndOwner)) return MBID_ERROR;
  Window *owner = Root(W(hwndOwner));
  const char *text = pszText ? pszText : "", *title = pszCaption ? pszCaption : "";
  if (s.backend->MessageBox(text, title, flStyle, owner)) return MBID_OK;
  if (s.hmq) {
    RunMessageBox(text, title, owner);
  } else {
    std::fprintf(stderr, "%s: %s\n", title, text);
    std::fflush(stderr);
  }
  return MBID_OK;
}

// A system pointer's handle is its SPTR_* number.
HPOINTER WinQuerySysPointer(HWND hwndDesktop, LONG iptr, BOOL fLoad) {
  if (hwndDesktop != HWND_DESKTOP || fLoad || (iptr != SPTR_ARROW && iptr != SPTR_WAIT)) return 0;
  return static_cast<HPOINTER>(iptr);
}

BOOL WinSetPointer(HWND hwndDesktop, HPOINTER hptr) {
  State &s = S();
  if (hwndDesktop != HWND_DESKTOP || !Running() || !WinQuerySysPointer(hwndDesktop, hptr, kFalse))
    return kFalse;
  if (s.pointer != hptr) s.backend->SetPointer(static_cast<LONG>(hptr));
  s.pointer = hptr;
  return kTrue;
}

HSWITCH WinAddSwitchEntry(const SWCNTRL *pswctl) {
  if (!pswctl || !Running()) return 0;
  Window *w = W(pswctl->hwnd);
  if (!w || !IsTopFrame(w)) return 0;
  const std::string title(pswctl->szSwtitle, strnlen(pswctl->szSwtitle, 63));
  S().backend->SetTitle(w, title.c_str());
  return w->hwnd; // the entry's handle is its frame's
}

BOOL PmSetFrameMinimumSize(HWND hwndFrame, LONG cx, LONG cy) {
  if (!Running()) return kFalse;
  Window *w = W(hwndFrame);
  if (!w || !IsTopFrame(w) || cx < 0 || cy < 0) return kFalse;
  w->minCx = cx;
  w->minCy = cy;
  S().backend->SetMinimumSize(w);
  return kTrue;
}

BOOL PmQueryFrameMinimumSize(HWND hwndFrame, SIZEL *psizl) {
  Window *w = W(hwndFrame);
  if (!w || !psizl) return kFalse;
  *psizl = SIZEL{w->minCx, w->minCy};
  return kTrue;
}
