// The wheel's drawing steps: circles, cusp axes and cusp labels, each in the
// presentation space's current colour and line width.
#include <cstdio>
#include <cstring>

#include "wheel_routines.h"

namespace rotula {

void DrawCircle(HPS hps, const LONG resolution[2], const POINTL *centre,
                LONG r, LONG mode) {
  const ARCPARAMS arc{MmToPelX(r, resolution), MmToPelY(r, resolution), 0, 0};
  GpiMove(hps, centre);
  GpiSetArcParams(hps, &arc);
  GpiFullArc(hps, mode, MAKEFIXED(1, 0));
}

void DrawCuspAxis(HPS hps, const POINTL *centre, LONG R,
                  const LONG resolution[2], LONG m, LONG x) {
  const SHORT a = ScreenAngle(x, m);
  const POINTL from = PolarPoint(resolution, centre, a, R - kRingInner, +1);
  const POINTL to = PolarPoint(resolution, centre, a, R - kRingInner, -1);
  GpiMove(hps, &from);
  GpiLine(hps, &to);
}

// Draws a 16 x 16 symbol with its top-left corner at p.
static void DrawGlyph(HPS hps, const POINTL &p, const Glyph &glyph) {
  const SIZEL size{kGlyphSize, kGlyphSize};
  GpiMove(hps, &p);
  GpiImage(hps, IMGF_MONO, &size, kGlyphBytes, glyph.data());
}

// Draws text at p with the current text alignment.
static void DrawText(HPS hps, const POINTL &p, const char *text) {
  GpiCharStringAt(hps, &p, static_cast<LONG>(std::strlen(text)), text);
}

void DrawCuspLabels(HPS hps, const POINTL *centre, const POINTL *symOrigin,
                    LONG R, LONG n, const LONG resolution[2], LONG m, LONG x) {
  const LONG ring = R - kRingMid;
  const SHORT a = ScreenAngle(x, m);
  const LONG d = x / kArcSecDegree; // whole degrees of longitude

  DrawGlyph(hps, PolarPoint(resolution, symOrigin, a, ring, -1), SignGlyph[d / 30]);
  DrawGlyph(hps, PolarPoint(resolution, symOrigin, a, ring, +1),
            SignGlyph[(d + 180) % 360 / 30]);

  // Near the top and bottom the texts sit left and right of the cusp line;
  // near the left and right they sit above and below it. The offset's sign
  // keeps the degree before the minute in reading order.
  LONG degH = TA_RIGHT, degV = TA_HALF, minH = TA_LEFT, minV = TA_HALF;
  LONG o = kLabelOffset;
  if (n == 3) {
    o = -kLabelOffset;
  } else if (n == 1 || n == 2 || n == 12) {
    degH = TA_CENTER, degV = TA_BOTTOM, minH = TA_CENTER, minV = TA_TOP;
    o = -kLabelOffset;
  }
  const SHORT before = static_cast<SHORT>(a - o);
  const SHORT after = static_cast<SHORT>(a + o);

  char degrees[8];
  char minutes[8];
  std::snprintf(degrees, sizeof degrees, "%d", static_cast<int>(d % 30));
  std::snprintf(minutes, sizeof minutes, "%02d",
                static_cast<int>(x % kArcSecDegree / kArcSecMinute));

  GpiSetTextAlignment(hps, degH, degV);
  DrawText(hps, PolarPoint(resolution, centre, before, ring, +1), degrees);
  DrawText(hps, PolarPoint(resolution, centre, after, ring, -1), degrees);
  GpiSetTextAlignment(hps, minH, minV);
  DrawText(hps, PolarPoint(resolution, centre, after, ring, +1), minutes);
  DrawText(hps, PolarPoint(resolution, centre, before, ring, -1), minutes);
}

} // namespace rotula
