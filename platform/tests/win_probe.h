// What a test reads of a window through the window manager's inside, where
// the programs themselves have no call for it. A bad handle reads as
// nothing.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "win_internal.h"

namespace wintest {

// The window's style (WS_*, and its class's low bits).
inline ULONG Style(HWND hwnd) {
  const pm::Window *w = pm::W(hwnd);
  return w ? w->style : 0;
}
// The window's children, the top of the z-order first.
inline std::vector<HWND> Children(HWND hwnd) {
  const pm::Window *w = pm::W(hwnd);
  if (!w) return {};
  return std::vector<HWND>(w->children.rbegin(), w->children.rend());
}
// The window's owner.
inline HWND Owner(HWND hwnd) {
  const pm::Window *w = pm::W(hwnd);
  return w ? w->owner : 0;
}

// True for a live window.
inline bool IsWindow(HWND hwnd) { return pm::W(hwnd) != nullptr; }
// True when the window, its parents and its top-level frame show.
inline bool IsShowing(HWND hwnd) {
  const pm::Window *w = pm::W(hwnd);
  return w && pm::IsShowing(w);
}
// The window's text, and the text of the child with identifier id.
inline std::string WindowText(HWND hwnd) {
  const pm::Window *w = pm::W(hwnd);
  return w ? w->text : "";
}
inline std::string ItemText(HWND parent, ULONG id) {
  return WindowText(WinWindowFromID(parent, id));
}
// Gives the focus to a window (0: none), as a click would.
inline void Focus(HWND hwnd) { pm::SetFocusTo(hwnd); }
// The backend's clock (ms; the headless one's moves by PmHeadlessAdvance
// alone), and the ms until the next timer falls due (-1: none runs).
inline uint64_t Now() { return pm::ActiveBackend()->NowMs(); }
inline int64_t NextTimer() { return pm::NextTimerDelay(Now()); }
// The mouse pointer last set (WinSetPointer), 0 before any.
inline HPOINTER Pointer() { return pm::S().pointer; }

} // namespace wintest
