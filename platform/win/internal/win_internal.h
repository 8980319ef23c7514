// Inside the window manager: the window record, the system state, and the
// helpers the window manager shares with the kit and the help manager
// (which register their hooks here). The backends see backend.h only.
//
// Coordinates: a window's x, y are pels from its parent's lower-left corner,
// y up (for a top-level frame, from the desktop's lower-left corner). Update
// regions and everything drawn are in "down" coordinates: pels from the
// window's top-left corner, y down, as Cairo has them. FlipY is the one
// place where one becomes the other.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend.h"
#include "pmbackend.h"
#include "pmwin.h"

namespace pm {

enum class Kind : int32_t { kPlain, kFrame, kStatic };

// A colour presentation parameter: id PP_BACKGROUNDCOLOR (value 0xRRGGBB)
// or PP_*COLORINDEX (value a colour index); id 0 when unset.
struct PresColor {
  ULONG id = 0;
  LONG value = 0;
};

// A rectangle of pels in down coordinates; empty when either side is 0.
struct PelRect {
  LONG x = 0, y = 0, cx = 0, cy = 0;
  bool Empty() const { return cx <= 0 || cy <= 0; }
};

// A window: the frame view (handle, text, place and size, style, and for a
// top-level frame its flags, picture and desktop window) and the rest.
struct Window : FrameView {
  HWND parent = 0; // HWND_DESKTOP, HWND_OBJECT or a window
  HWND owner = 0;
  std::vector<HWND> children; // z-order, bottom first
  PFNWP proc = nullptr;
  ULONG classStyle = 0;
  USHORT id = 0;
  Kind kind = Kind::kPlain;
  uintptr_t user = 0; // the window word at QWL_USER: a pointer or a ULONG
  // Presentation parameters, the window's own (none are inherited).
  PresColor foreground, background;
  std::string font; // "10.Helvetica", "" when unset
  PelRect update; // invalid area (bounding box), down coordinates
  // The paint's clip as last made (win_paint.cpp), good while clipLayout is
  // the state's layout: the top-left corner in the root's picture, what
  // lies within the parents, and the children and siblings above that meet
  // it (down coordinates).
  uint64_t clipLayout = 0;
  LONG clipX = 0, clipY = 0;
  PelRect clipBox;
  std::vector<PelRect> clipHoles;
  bool destroying = false;
  bool paintedInDispatch = false;
  // Top-level frames (parent HWND_DESKTOP, kind kFrame) only:
  bool minimized = false;
  cairo_surface_t *redirect = nullptr; // while a snapshot paints elsewhere
  bool dirty = false;                 // painted since last shown on the desktop
  HDC hdc = 0;
};

struct ClassRec {
  PFNWP proc;
  ULONG style; // CS_*
};

struct Timer {
  HWND hwnd;
  ULONG id;
  ULONG interval; // ms
  uint64_t due;   // backend clock, ms
  bool pending;   // a WM_TIMER of it waits in the queue
};

struct State {
  bool initialized = false;
  HAB hab = 0;
  HMQ hmq = 0;
  std::unique_ptr<Backend> backend;
  // The window table, by handle index; [0] unused. A slot is never used
  // again, so the handle of a destroyed window finds an empty one.
  std::vector<std::unique_ptr<Window>> slots;
  std::map<std::string, ClassRec> classes;
  std::deque<QMSG> queue;
  size_t capacity = 1024;
  std::vector<Timer> timers;
  HWND focus = 0;
  HWND modal = 0; // the message box waiting, whose frame alone gets input
  HPOINTER pointer = 0;
  int paintBatch = 0;
  std::vector<HWND> waiting; // windows with an invalid area, in the order they got it
  uint64_t layout = 1; // moves on whenever a window moves, is sized, shows, hides or is restacked
  std::map<HDC, HWND> dcs;
  std::map<HPS, HWND> paints;
  ULONG nextHandle = 1; // counter for HDC and HSWITCH values
  LONG ppmX = PS_DEFAULT_PELS_PER_METRE, ppmY = PS_DEFAULT_PELS_PER_METRE; // display, pels per metre
};

// The window manager's state, made at first use. Inline with W: the paint
// path asks for both thousands of times a tick.
extern std::unique_ptr<State> g_state;
inline State &S() {
  if (!g_state) g_state = std::make_unique<State>();
  return *g_state;
}

// The record of a live window, or 0 (the handle check of every call): a
// window handle is the flag bit and its slot.
inline constexpr ULONG kHandleFlag = 0x80000000u;
inline Window *W(HWND hwnd) {
  if (!(hwnd & kHandleFlag)) return nullptr;
  State &s = S();
  const size_t index = hwnd & ~kHandleFlag;
  return index < s.slots.size() ? s.slots[index].get() : nullptr;
}
bool HabOk(HAB hab);

// The top-level frame a window lies in (the window itself for one), or 0
// for object windows and top-level windows that are not frames.
Window *Root(Window *w);
bool IsTopFrame(const Window *w);
// True when w, its parents and its top-level frame show.
bool IsShowing(const Window *w);
// w's top-left corner in its root's picture (down coordinates).
void RootOrigin(const Window *w, LONG *sx, LONG *sy);
// The client of a frame, or 0.
Window *ClientOf(Window *frame);
// Width of the border a frame draws around its client (pels).
LONG FrameBorder(const Window *frame);
// True when hwnd is w or lies inside it.
bool Contains(const Window *w, HWND hwnd);

MRESULT Send(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
bool Post(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Window operations without the public checks. fromDesktop: the desktop
// made the change, so the desktop window is not told.
bool SetPos(Window *w, HWND behind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl,
            bool fromDesktop = false);
bool Show(Window *w, bool show);
void SetFocusTo(HWND hwnd);

// Tells the paint that a window moved, changed size, showed, hid or
// changed places among its siblings: the clips it keeps are made anew.
inline void LayoutChanged() { ++S().layout; }

// Painting. Invalidate adds area (w's down coordinates; 0: all of w) to
// the invalid areas of w and, with children, of its descendants, clipped to
// what shows of each.
void Invalidate(Window *w, const PelRect *area, bool children);
void InvalidateRect(Window *w, LONG x, LONG y, LONG cx, LONG cy, bool children);
// While a PaintBatch lives, CS_SYNCPAINT windows wait; the outermost one
// paints them on leaving. A message sent to a procedure starts afresh, so a
// call the procedure makes paints before it returns.
class PaintBatch {
public:
  PaintBatch();
  ~PaintBatch();
  PaintBatch(const PaintBatch &) = delete;
  PaintBatch &operator=(const PaintBatch &) = delete;
};
void PaintSyncWindows();
// The first showing window with something to paint, in the order they
// were invalidated, or 0.
HWND NextPaintWindow();
// Sends WM_PAINT to hwnd and validates it if the procedure did not paint.
MRESULT DeliverPaint(HWND hwnd);
// Paints everything pending in a root's tree.
void PaintTreeNow(Window *root);
// Shows the pictures painted since last time on the desktop.
void PresentDirty();
// Shows a frame's picture on the desktop: what was painted since the last
// time, or all of it (whole: the desktop lost it).
void PresentFrame(Window *w, bool whole);
// Gives a top-level frame a new picture of its size (all invalid).
void ResizeSurface(Window *root);
void FreeWindowPaint(Window *w);

// Timers (and PostDueTimers, NextTimerDelay in backend.h).
void TimerFetched(HWND hwnd, ULONG id);
void StopTimersOf(HWND hwnd);

// Window classes of the system, registered by WinInitialize.
MRESULT FrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT StaticProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// What a part above the window manager (the kit, the help manager) asks to
// be told. Each registers once, from a static object of its own, before
// main; the window manager calls the hooks in the order registered and
// names none of those parts. A null member is skipped.
struct ClientHooks {
  void (*initialized)() = nullptr;        // WinInitialize: register window classes
  void (*windowDestroyed)(HWND) = nullptr; // a window is going away
  bool (*helpForFrame)(HWND) = nullptr;   // F1 reached a frame; true when handled
  void (*terminating)() = nullptr;        // WinTerminate, after the windows went
};
void AddClientHooks(const ClientHooks &hooks);
const std::vector<ClientHooks> &ClientHookList();
// The modal message box of our own (win_msgbox.cpp).
void RunMessageBox(const char *text, const char *title, Window *owner);
void RegisterMessageBoxClass();

// A colour presentation parameter as a colour index (fallback when it is
// unset or 0xRRGGBB) or as 0xRRGGBB (fallback's when unset); a window's font
// name, or fallback.
LONG PresColorIndex(const PresColor &c, LONG fallbackIndex);
ULONG PresColorRgb(const PresColor &c, LONG fallbackIndex);
std::string PresFont(const Window *w, const char *fallback);
// The pels a static control needs to show its text (in its font, at the
// display's resolution) or its bitmap whole; false for other windows.
bool StaticContentSize(const Window *w, double *cx, double *cy);

// The program's name for messages ("velorin").
const char *ProgramName();

} // namespace pm
