// Inside the kit: its state per thread and per window. Private to the
// gpf_*.cpp files.
#pragma once
#include <map>
#include <vector>

#include "gpf.h"

namespace pm {

// What GpfAdjustControlSize remembers of a window while its children stand
// at the reference size.
struct KitLayout {
  bool atReference = false;
  SHORT keptCx = 0, keptCy = 0; // the size left for the reference (pels)
  struct Kept {
    HWND hwnd;
    LONG x, y, cx, cy; // the child's place before (pels)
  };
  std::vector<Kept> kept;
};

struct KitState {
  HAB hab = 0;
  HMQ hmq = 0;
  std::map<HWND, KitLayout> layouts;
  double fontWidth = 0, fontHeight = 0; // GpfSetDialogFont override (pels); 0: none
};

KitState &Kit();

} // namespace pm
