// The interface between the window manager and its backends (SDL2 and
// headless): what a backend does for the window manager, what it sees of a
// frame, and the window manager's calls it may make. The backends include
// this header and nothing else of the window manager.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>

#include "pmbackend.h"
#include "pmwin.h"

namespace pm {

// The row, counted from the top, of a band y..y+h-1 counted from the bottom
// of a container height pels high (and the other way round: the same
// formula flips back).
inline LONG FlipY(LONG height, LONG y, LONG h) { return height - y - h; }

// What a backend sees of a top-level frame: the part of the window record
// that makes its desktop window. The backend keeps its own window in native.
struct FrameView {
  HWND hwnd = 0;
  std::string text;  // the title
  LONG x = 0, y = 0, cx = 0, cy = 0; // place (desktop pels, y up) and size
  ULONG style = 0;      // WS_*, FS_*; WS_VISIBLE tells the window's own visibility
  ULONG frameFlags = 0; // kFrame: FCF_*
  cairo_surface_t *surface = nullptr; // the frame's picture, frame size
  // What of the picture was painted since it was last presented (frame
  // pels from the top left); nullptr: all of it.
  cairo_region_t *changed = nullptr;
  void *native = nullptr;             // the backend's desktop window
  LONG minCx = 0, minCy = 0; // smallest size asked of the desktop, 0: none
};

// A desktop event for one top-level frame, as a backend reports it.
struct DesktopEvent {
  enum class Kind : int32_t {
    kClose,       // the desktop asks to close the frame
    kGone,        // another program destroyed the frame's desktop window
    kResize,      // new size cx x cy (pels)
    kMove,        // new place x, y of the frame (desktop pels, y up)
    kMinimize,
    kRestore,
    kExpose,      // the desktop lost the picture
    kKey,         // vk, ch, flags (KC_*), scan
    kMouseMove,   // x, y in frame pels (y up)
    kButton,      // button 1 pressed (flags 0) or released (KC_KEYUP) at x, y
    kFocus,       // the frame became the desktop's active window
    kDisplayLost, // the connection to the display is gone
    kDismissed,   // the display lives but closed our connection (xkill)
    kWheel,       // the mouse wheel turned cy notches (> 0 away from the user) at x, y
    kNewPicture,  // the frame's picture is to be made again (MakePicture), all of it
  };
  Kind kind;
  HWND frame = 0;
  LONG x = 0, y = 0, cx = 0, cy = 0;
  USHORT vk = 0, ch = 0, flags = 0, scan = 0;
};

class Backend {
public:
  virtual ~Backend() = default;
  virtual PmBackend Which() const = 0;
  // Opens the display; false with *error set when it cannot.
  virtual bool Open(std::string *error) = 0;
  virtual void Close() = 0;
  virtual SIZEL DesktopSize() = 0;
  // Resolution of the display (pels per metre).
  virtual void Resolution(LONG *ppmX, LONG *ppmY) = 0;
  // Monotonic clock (ms).
  virtual uint64_t NowMs() = 0;

  // The desktop window of a top-level frame: made hidden, shown or hidden,
  // placed and sized from w's x, y, cx, cy, raised, titled from w's text (or
  // title), given its minimum size (w's minCx x minCy, 0 x 0: any), and
  // shown the picture w->surface. CreateFrame is false, with *error set,
  // when the desktop refuses the window. Without a desktop they do nothing.
  virtual bool CreateFrame(FrameView *w, std::string *error) = 0;
  virtual void DestroyFrame(FrameView *) {}
  virtual void ShowFrame(FrameView *, bool /*show*/) {}
  virtual void PlaceFrame(FrameView *) {}
  virtual void RaiseFrame(FrameView *) {}
  virtual void SetTitle(FrameView *, const char * /*title*/) {}
  virtual void SetMinimumSize(FrameView *) {}
  virtual void Present(FrameView *) {}
  // A picture of w's size (Cairo RGB24) drawn straight into the desktop
  // window's own pels, which Present then shows without a copy, or 0 when
  // the backend has none: the window manager makes an image of its own.
  // Asked whenever the frame needs a new picture. Before the backend lets
  // the desktop free those pels (a change of size, DestroyFrame) it
  // finishes the picture, and where it is still w->surface puts an image of
  // the same pels in its place.
  virtual cairo_surface_t *MakePicture(FrameView *) { return nullptr; }

  // Hands every pending desktop event to HandleDesktopEvent, without waiting.
  virtual void Pump() = 0;
  // Sleeps until an event may be pending or timeoutMs passes (-1: no
  // limit), handling the event that woke it. False when nothing can ever
  // arrive (headless with nothing injected).
  virtual bool Wait(int64_t timeoutMs) = 0;

  // Shows a message box the backend's own way and returns true, or
  // returns false to have the window manager draw its own modal box.
  virtual bool MessageBox(const char *text, const char *title, ULONG style, FrameView *owner) = 0;
  virtual void SetPointer(LONG /*sptr*/) {}
};

std::unique_ptr<Backend> MakeSdlBackend();
std::unique_ptr<Backend> MakeHeadlessBackend();

// ---- The window manager, for its backends ------------------------------------------
// The backends depend on the window manager and never the other way round:
// WinInitialize (backend_select.cpp) makes and opens the chosen backend and
// hands it to StartWindowSystem, which sets the window system up over it and
// returns its anchor block.
HAB StartWindowSystem(std::unique_ptr<Backend> backend);
// What PmBackendError says from now on.
void SetBackendError(const std::string &why);
// True while the window system runs (between WinInitialize and WinTerminate).
bool Running();
// The backend of the running window system, 0 when none runs.
Backend *ActiveBackend();
// The frame view of a live top-level frame, or 0.
const FrameView *TopFrameView(HWND hwnd);
// The one place where desktop events become messages.
void HandleDesktopEvent(const DesktopEvent &ev);
// Puts each timer that fell due by now (backend clock, ms) into the queue.
void PostDueTimers(uint64_t now);
// ms until the next timer is due (0 if one is), -1 when none runs.
int64_t NextTimerDelay(uint64_t now);
// The display resolution changed (pels per metre).
void SetDisplayResolution(LONG ppmX, LONG ppmY);

} // namespace pm
