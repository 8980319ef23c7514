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

// The mouse pointer last set (WinSetPointer), 0 before any.
inline HPOINTER Pointer() { return pm::S().pointer; }

} // namespace wintest
