// Inside the kit: what it keeps per window, and the dialog font. Private to
// the gpf_*.cpp files and their tests.
#pragma once
#include <map>

#include "gpf.h"

namespace pm {

// What GpfAdjustControlSize remembers of a window: for each child the place
// it had at a known size of the window (its basis), from which every later
// place is computed and rounded once, and the place the kit last gave it
// (so that a child the program moved itself gets a new basis).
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
  bool atReference = false; // children stand at the 1000 x 1000 reference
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
