// Inside the kit: its state per thread and per window. Private to the
// gpf_*.cpp files.
#pragma once
#include <map>
#include <vector>

#include "gpf.h"

namespace pm {

// What GpfAdjustControlSize remembers of a window: for each child the place
// it had at a known size of the window (its basis, normally the template's
// layout at the template's size), from which every later place is computed
// and rounded once, and the place the kit last gave it (so that a child the
// program moved itself gets a new basis).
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
  HAB hab = 0;
  HMQ hmq = 0;
  std::map<HWND, KitLayout> layouts;
  double fontWidth = 0, fontHeight = 0; // GpfSetDialogFont override (pels); 0: none
};

KitState &Kit();

} // namespace pm
