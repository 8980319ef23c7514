// The interface between the window manager and its backends (SDL2 and
// headless). Private to the window half of platform/.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "pmbackend.h"
#include "pmwin.h"

namespace pm {

struct Window;

// A desktop event for one top-level frame, as a backend reports it.
struct DesktopEvent {
  enum class Kind : int32_t {
    kClose,       // the desktop asks to close the frame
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
  // title), given w's appId, and shown the picture w->surface.
  virtual bool CreateFrame(Window *w) = 0;
  virtual void DestroyFrame(Window *w) = 0;
  virtual void ShowFrame(Window *w, bool show) = 0;
  virtual void PlaceFrame(Window *w) = 0;
  virtual void RaiseFrame(Window *w) = 0;
  virtual void SetTitle(Window *w, const char *title) = 0;
  virtual void SetAppId(Window *w) = 0;
  virtual void Present(Window *w) = 0;

  // Hands every pending desktop event to HandleDesktopEvent, without waiting.
  virtual void Pump() = 0;
  // Sleeps until an event may be pending or timeoutMs passes (-1: no
  // limit), handling the event that woke it. False when nothing can ever
  // arrive (headless with nothing injected).
  virtual bool Wait(int64_t timeoutMs) = 0;
  // Ends a Wait from another thread.
  virtual void Wake() = 0;

  // Shows a message box the backend's own way and returns true, or
  // returns false to have the window manager draw its own modal box.
  virtual bool MessageBox(const char *text, const char *title, ULONG style, Window *owner) = 0;
  virtual void SetPointer(LONG sptr) = 0;
};

std::unique_ptr<Backend> MakeSdlBackend();
std::unique_ptr<Backend> MakeHeadlessBackend();

} // namespace pm
