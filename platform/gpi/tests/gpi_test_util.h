// Helpers of the drawing tests: temporary directories, reading pels back,
// and the ink of a drawing.
#pragma once
#include <gtest/gtest.h>

#include "gpi.h"
#include "gpi_pels.h"
#include "temp_dir.h"

namespace gpitest {

inline constexpr LONG k96Dpi = 3780; // pels per metre

using test_support::TempDir;

// How far a pel of colour rgb has gone from the background bg toward ink:
// 0 untouched, 1 fully covered by an ink colour far from bg (mean over the
// three channels of |pel - bg| / 255).
inline double Ink(ULONG rgb, ULONG bg) {
  double sum = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    int a = (rgb >> shift) & 0xFF, b = (bg >> shift) & 0xFF;
    sum += a > b ? a - b : b - a;
  }
  return sum / (3 * 255.0);
}

// Bounding box (our coordinates, inclusive) of the pels of a presentation
// space whose Ink against bg exceeds threshold; empty when xLeft > xRight.
inline RECTL InkBox(HPS hps, LONG width, LONG height, ULONG bg, double threshold) {
  RECTL box{width, height, -1, -1};
  for (LONG y = 0; y < height; ++y)
    for (LONG x = 0; x < width; ++x)
      if (Ink(PelOf(hps, x, y), bg) > threshold) {
        box.xLeft = std::min(box.xLeft, x);
        box.xRight = std::max(box.xRight, x);
        box.yBottom = std::min(box.yBottom, y);
        box.yTop = std::max(box.yTop, y);
      }
  return box;
}

} // namespace gpitest
