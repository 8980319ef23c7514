// The wheel window's painting: display resolution, window size, and the
// hand-over of the chart to the wheel library.
#include <cmath>

#include "velorin_uf.h"

namespace {

LONG resolution[2];         // pels per metre: [0] horizontal, [1] vertical
SHORT winWidth, winHeight;  // pels
LONG widthMm, heightMm;     // millimetres

constexpr LONG kFallbackResolution = PS_DEFAULT_PELS_PER_METRE;

bool g_aspectLines = false; // UfSetAspectLines

// What a paint of the wheel draws from: the named fields of the chart, the
// window's size and resolution. While every pel of the window was drawn
// from the same of these (g_shownKnown), a UM_INVALIDATE that would draw
// them again changes no pel and is let pass: the start's second paint,
// posted by the first update although the wheel's first paint already
// drew its chart.
struct WheelInputs {
  LONG bodies[10], asc, mc, cusps[4];
  LONG resolution[2], widthMm, heightMm, width, height;
  bool operator==(const WheelInputs &) const = default;
};
WheelInputs g_shown;
bool g_shownKnown = false;

WheelInputs InputsNow() {
  WheelInputs in{};
  for (int i = 0; i < 10; ++i) in.bodies[i] = chartPositions.BodyPos[i];
  in.asc = chartPositions.AscPos;
  in.mc = chartPositions.MCPos;
  for (int i = 0; i < 4; ++i) in.cusps[i] = chartPositions.CuspPos[i];
  in.resolution[0] = resolution[0];
  in.resolution[1] = resolution[1];
  in.widthMm = widthMm;
  in.heightMm = heightMm;
  in.width = winWidth;
  in.height = winHeight;
  return in;
}

// After a paint of area rcl: a paint of the whole window makes its inputs
// the shown ones; a part painted from other inputs leaves them unknown.
void NotePainted(const RECTL &rcl) {
  const WheelInputs now = InputsNow();
  const bool whole = !g_aspectLines && rcl.xLeft <= 0 && rcl.yBottom <= 0 &&
                     rcl.xRight >= winWidth && rcl.yTop >= winHeight;
  if (whole) {
    g_shown = now;
    g_shownKnown = true;
  } else if (g_aspectLines || !(now == g_shown)) {
    g_shownKnown = false;
  }
}

// Colours of the aspect lines, by kind: the harmonious blue and green, the
// hard red; a conjunction has no line.
constexpr LONG kAspectColour[kAspectKinds] = {CLR_BACKGROUND, CLR_DARKGREEN, CLR_RED, CLR_BLUE,
                                              CLR_DARKRED};

// The aspects between the bodies as chords of the hub, between the places
// of the bodies as the wheel draws them: the wheel's rotation puts the
// Midheaven, rounded to whole degrees, at the top, and longitudes grow
// counterclockwise.
void DrawAspectLines(HPS hps, const POINTL &centre, LONG radius) {
  ChartReading chart;
  UfReadChart(&chart);
  const double hub = 0.92 * radius / 4.0;                     // mm, inside the hub's rim
  const double rx = hub * resolution[0] / 1000.0, ry = hub * resolution[1] / 1000.0; // pels
  const LONG m = (chartPositions.MCPos + 1800) / 3600;        // degrees
  POINTL at[kBodyCount];
  for (int i = 0; i < kBodyCount; ++i) {
    const double a = (chartPositions.BodyPos[i] / 3600.0 + 270.0 - m) * kRadPerDeg;
    at[i] = POINTL{centre.x - static_cast<LONG>(std::lround(rx * std::cos(a))),
                   centre.y - static_cast<LONG>(std::lround(ry * std::sin(a)))};
  }
  for (int k = 0; k < chart.aspectCount; ++k) {
    const Aspect &x = chart.aspects[k];
    if (x.kind == kConjunction || x.a >= kBodyCount || x.b >= kBodyCount) continue;
    GpiSetColor(hps, kAspectColour[x.kind]);
    GpiMove(hps, &at[x.a]);
    GpiLine(hps, &at[x.b]);
  }
  GpiSetColor(hps, CLR_DARKBLUE);
}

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
    if (g_aspectLines) DrawAspectLines(pgp->hps, centre, radius);
    NotePainted(pgp->rcl);
    break;
  }
  default:
    break;
  }
}

void UfSetAspectLines(bool on) {
  g_aspectLines = on;
  g_shownKnown = false;
}
bool UfAspectLines() { return g_aspectLines; }

void UfInvalidate(PGPFPARMS pgp) {
  if (pgp->msg != UM_INVALIDATE) return;
  if (g_shownKnown && !g_aspectLines && InputsNow() == g_shown) return; // nothing would change
  WinInvalidateRect(pgp->hwnd, nullptr, kTrue);
}
