// Inside the kit: what it keeps per window, and the dialog font. Private to
// the gpf_*.cpp files and their tests.
#pragma once
#include <map>

#include "gpf.h"

namespace pm {

// What GpfAdjustControlSize keeps of a window: the size its children stand
// for, and for each child its basis (its place at a size of the window,
// from which every later place is computed) and the place the kit gave it
// last (a child standing elsewhere was moved by the program: a new basis).
struct KitLayout {
  struct Rect {
    LONG x, y, cx, cy; // pels
    bool operator==(const Rect &) const = default;
  };
  struct Child {
    Rect basis;
    LONG basisCx, basisCy; // the window's size for basis (pels)
    Rect placed;
  };
  LONG cx = 0, cy = 0; // 0 x 0: not sized yet
  std::map<HWND, Child> children;
};

struct KitState {
  std::map<HWND, KitLayout> layouts;
  // The dialog font's average character width and height (pels) when set
  // (tests); 0: "10.Helvetica" at the display's resolution.
  double fontWidth = 0, fontHeight = 0;
};

// The kit's state, cleared by WinTerminate.
KitState &Kit();

// Dialog units to pels with the dialog font.
LONG DialogUnitsToPelsX(LONG units);
LONG DialogUnitsToPelsY(LONG units);

} // namespace pm
