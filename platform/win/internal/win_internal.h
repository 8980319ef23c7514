// Inside the window manager: the window record, the system state, and what
// the kit and the help manager share of it. The backends see backend.h only.
//
// A window's x, y are pels from its parent's lower-left corner, y up.
// Invalid areas and everything drawn are in "down" coordinates: pels from
// the window's top-left corner, y down, as Cairo has them (FlipY).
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

// A colour presentation parameter (PP_*COLORINDEX); id 0 when unset.
struct PresColor {
  ULONG id = 0;
  LONG value = 0;
};

// A rectangle of pels in down coordinates; empty when either side is 0.
struct PelRect {
  LONG x = 0, y = 0, cx = 0, cy = 0;
  bool Empty() const { return cx <= 0 || cy <= 0; }
};

// A window: what a backend sees of a frame, and the rest.
struct Window : FrameView {
  HWND parent = 0; // HWND_DESKTOP, HWND_OBJECT or a window
  HWND owner = 0;
  std::vector<HWND> children; // z-order, bottom first
  PFNWP proc = nullptr;
  ULONG classStyle = 0;
  USHORT id = 0;
  Kind kind = Kind::kPlain;
  uintptr_t user = 0; // the window word at QWL_USER
  PresColor foreground, background;
  std::string font; // "10.Helvetica", "" when unset
  PelRect update;   // invalid area (bounding box)
  bool destroying = false;
  bool paintedInDispatch = false;
  // Top-level frames only:
  bool minimized = false;
  cairo_surface_t *redirect = nullptr; // while an SVG snapshot paints
  bool dirty = false;                  // painted since last presented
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
  LONG ppmX = PS_DEFAULT_PELS_PER_METRE, ppmY = PS_DEFAULT_PELS_PER_METRE; // display
};

// The state, made at first use (MakeState).
extern std::unique_ptr<State> g_state;
State &MakeState();
inline State &S() { return g_state ? *g_state : MakeState(); }

// The record of a live window, or 0: a window handle is the flag bit and
// its slot.
inline constexpr ULONG kHandleFlag = 0x80000000u;
inline Window *W(HWND hwnd) {
  if (!(hwnd & kHandleFlag)) return nullptr;
  State &s = S();
  const size_t index = hwnd & ~kHandleFlag;
  return index < s.slots.size() ? s.slots[index].get() : nullptr;
}
bool HabOk(HAB hab);

// A child's rectangle in its parent's down coordinates.
inline PelRect ChildRect(const Window *parent, const Window *c) {
  return PelRect{c->x, FlipY(parent->cy, c->y, c->cy), c->cx, c->cy};
}

// The top-level frame a window lies in (itself for one), or 0.
Window *Root(Window *w);
bool IsTopFrame(const Window *w);
// True when w, its parents and its top-level frame show.
bool IsShowing(const Window *w);
Window *ClientOf(Window *frame);
HWND ClientOrSelf(Window *frame); // the frame's client, else the frame
// Keeps a frame's client filling its inside, less the border.
void LayoutClient(Window *frame);
LONG FrameBorder(const Window *frame); // pels around a child frame's client
// True when hwnd is w or lies inside it.
bool Contains(const Window *w, HWND hwnd);

MRESULT Send(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
bool Post(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// fromDesktop: the desktop made the change, so its window is not told.
bool SetPos(Window *w, HWND behind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl,
            bool fromDesktop = false);
bool Show(Window *w, bool show);
void SetFocusTo(HWND hwnd);

// Adds area (0: all of w) to the invalid areas of w and, with children, of
// its descendants, clipped to what lies within their parents.
void Invalidate(Window *w, const PelRect *area, bool children);
// While a PaintBatch lives, CS_SYNCPAINT windows wait; the outermost one
// paints them on leaving. A message sent to a procedure starts afresh.
class PaintBatch {
public:
  PaintBatch();
  ~PaintBatch();
  PaintBatch(const PaintBatch &) = delete;
  PaintBatch &operator=(const PaintBatch &) = delete;
};
// The first showing window waiting to paint, or 0.
HWND NextPaintWindow();
// Sends WM_PAINT and validates the window if the procedure did not paint.
MRESULT DeliverPaint(HWND hwnd);
// Shows the pictures painted since last time; one frame's (whole: all of
// it, the desktop lost it).
void PresentDirty();
void PresentFrame(Window *w, bool whole);
// Gives a top-level frame a new picture of its size, all invalid.
void ResizeSurface(Window *root);
void FreeWindowPaint(Window *w);

void TimerFetched(HWND hwnd, ULONG id);
void StopTimersOf(HWND hwnd);

MRESULT FrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT StaticProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// What the kit and the help manager ask to be told; each registers once,
// before main. A null member is skipped.
struct ClientHooks {
  void (*initialized)() = nullptr;         // WinInitialize: register window classes
  void (*windowDestroyed)(HWND) = nullptr; // a window is going away
  bool (*helpForFrame)(HWND) = nullptr;    // F1 reached a frame; true when handled
  void (*terminating)() = nullptr;         // WinTerminate, after the windows went
};
void AddClientHooks(const ClientHooks &hooks);
std::vector<ClientHooks> &ClientHookList();
void RunMessageBox(const char *text, const char *title, Window *owner);
void RegisterMessageBoxClass();

// A colour parameter's index (fallback when unset or unknown); a window's
// font, or fallback.
LONG PresColorIndex(const PresColor &c, LONG fallbackIndex);
const char *PresFont(const Window *w, const char *fallback);
// The pels a static needs to show its text or its bitmap whole; false for
// other windows.
bool StaticContentSize(const Window *w, double *cx, double *cy);

const char *ProgramName(); // "velorin"

} // namespace pm
