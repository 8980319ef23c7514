// The wheel window's painting: display resolution, window size, and the
// hand-over of the chart to the wheel library.
#include "velorin_uf.h"

namespace {

LONG resolution[2];         // pels per metre: [0] horizontal, [1] vertical
SHORT winWidth, winHeight;  // pels
LONG widthMm, heightMm;     // millimetres

constexpr LONG kFallbackResolution = PS_DEFAULT_PELS_PER_METRE;

} // namespace

LONG UfWheelRadius(LONG wMm, LONG hMm) {
  const LONG d = wMm < hMm ? wMm : hMm;
  LONG radius = d / 2 - 5; // a 5 mm margin inside the smaller side
  if (radius < 40) radius = 40;
  return radius;
}

SIZEL UfWheelMinimumSize() {
  constexpr LONG kLeastSideMm = 2 * (40 + 5);
  LONG side[2];
  for (int i = 0; i < 2; ++i) {
    const LONG r = resolution[i] > 0 ? resolution[i] : kFallbackResolution;
    side[i] = (kLeastSideMm * r + 999) / 1000; // pels * 1000 / r >= 90
  }
  return SIZEL{side[0], side[1]};
}

POINTL UfWheelCentre(SHORT width, SHORT height) { return POINTL{width / 2, height / 2}; }

void UfPaintHsWheel(PGPFPARMS pgp) {
  switch (pgp->msg) {
  case WM_CREATE: {
    const HDC hdc = WinOpenWindowDC(pgp->hwnd);
    DevQueryCaps(hdc, CAPS_HORIZONTAL_RESOLUTION, 1, &resolution[0]);
    DevQueryCaps(hdc, CAPS_VERTICAL_RESOLUTION, 1, &resolution[1]);
    // A display that reports no resolution is taken to be 96 dpi.
    for (LONG &r : resolution)
      if (r <= 0) r = kFallbackResolution;
    break;
  }
  case WM_SIZE:
    winWidth = SHORT1FROMMP(pgp->mp2);
    winHeight = SHORT2FROMMP(pgp->mp2);
    if (resolution[0] <= 0 || resolution[1] <= 0) break; // not created yet
    widthMm = winWidth * 1000 / resolution[0];
    heightMm = winHeight * 1000 / resolution[1];
    break;
  case WM_PAINT: {
    for (LONG &r : resolution)
      if (r <= 0) r = kFallbackResolution;
    const LONG radius = UfWheelRadius(widthMm, heightMm);
    const POINTL centre = UfWheelCentre(winWidth, winHeight);
    GpiErase(pgp->hps);
    GpiSetColor(pgp->hps, CLR_DARKBLUE);
    UFAGPIHOUSEWHEEL(pgp->hps, resolution, &centre, radius, &chartPositions);
    break;
  }
  default:
    break;
  }
}

void UfInvalidate(PGPFPARMS pgp) {
  if (pgp->msg == UM_INVALIDATE) WinInvalidateRect(pgp->hwnd, nullptr, kTrue);
}
