// UFAGPIHOUSEWHEEL: the one operation librotula.so exports. It draws the
// whole wheel in a fixed order: ring, axes, cusp labels, body symbols, hub.
#include "rotula.h"
#include "wheel_routines.h"

using namespace rotula;

// A longitude reduced into [0, 1296000) arc-seconds, so that a record out of
// range cannot index past the symbol tables; values in range pass unchanged.
static LONG InCircle(LONG x) {
  x %= kArcSecCircle;
  return x < 0 ? x + kArcSecCircle : x;
}

extern "C" BOOL UFAGPIHOUSEWHEEL(HPS hps, const LONG resolution[2],
                                 const POINTL *centre, LONG radiusMm,
                                 const ChartPositions *chart) {
  const LONG R = radiusMm;
  const LONG asc = InCircle(chart->AscPos);
  const LONG mc = InCircle(chart->MCPos);
  LONG cusp[4];
  LONG body[10];
  for (int i = 0; i < 4; ++i) cusp[i] = InCircle(chart->CuspPos[i]);
  for (int i = 0; i < 10; ++i) body[i] = InCircle(chart->BodyPos[i]);

  LONG keptH = 0, keptV = 0;
  GpiQueryTextAlignment(hps, &keptH, &keptV);

  // The zodiac ring.
  GpiSetColor(hps, CLR_DARKBLUE);
  GpiSetLineWidth(hps, LINEWIDTH_THICK);
  DrawCircle(hps, resolution, centre, R, DRO_OUTLINE);
  DrawCircle(hps, resolution, centre, R - kRingInner, DRO_OUTLINE);
  GpiSetLineWidth(hps, LINEWIDTH_NORMAL);

  const LONG m = RotationRef(mc);
  const POINTL symOrigin{centre->x - kGlyphSize / 2, centre->y + kGlyphSize / 2};
  // The width of one symbol in millimetres: bodies closer than this along
  // their ring are moved inward.
  const LONG g = kGlyphWidthPelMm / resolution[0];

  // The Midheaven axis is drawn straight up and down, not through the
  // rounded rotation, so it is exactly vertical.
  GpiSetColor(hps, CLR_RED);
  const LONG inner = MmToPelY(R - kRingInner, resolution);
  const POINTL top{centre->x, centre->y + inner};
  const POINTL bottom{centre->x, centre->y - inner};
  GpiMove(hps, &top);
  GpiLine(hps, &bottom);
  DrawCuspAxis(hps, centre, R, resolution, m, asc);

  GpiSetColor(hps, CLR_BLUE);
  for (int i = 0; i < 4; ++i) DrawCuspAxis(hps, centre, R, resolution, m, cusp[i]);

  // Labels first, then the symbols around them, each where it meets no
  // other at the size it is drawn.
  const LONG house[6] = {1, 10, 11, 12, 2, 3};
  const LONG labelled[6] = {asc, mc, cusp[0], cusp[1], cusp[2], cusp[3]};
  LabelSide side[6][2];
  PelBox taken[36];
  LayoutCuspLabels(hps, centre, &symOrigin, R, resolution, m, house, labelled, side, taken);
  BodyPlace place[10];
  LayoutBodies(body, R, g, m, resolution, &symOrigin, taken, 36, place);

  GpiSetColor(hps, CLR_BLACK);
  for (int k = 0; k < 6; ++k)
    DrawCuspLabels(hps, centre, &symOrigin, R, house[k], resolution, m, labelled[k], side[k]);

  // A symbol moved far along its ring: a thin tick from its true longitude
  // on the inner circle to the symbol's outer edge.
  const LONG halfMm =
      (GpiImageDrawnSide(kGlyphSize, resolution[1]) * 1000 / 2 + resolution[1] - 1) / resolution[1];
  for (int i = 0; i < 10; ++i) {
    if (!place[i].tick) continue;
    const POINTL from =
        PolarPoint(resolution, centre, ScreenAngle(body[i], m), R - kRingInner, -1);
    const POINTL to = PolarPoint(resolution, centre, place[i].angle, place[i].radius + halfMm, -1);
    GpiMove(hps, &from);
    GpiLine(hps, &to);
  }

  POINTL point[10];
  for (int i = 0; i < 10; ++i)
    point[i] = PolarPoint(resolution, &symOrigin, place[i].angle, place[i].radius, -1);
  const SIZEL size{kGlyphSize, kGlyphSize};
  for (int i = 0; i < 10; ++i) {
    GpiMove(hps, &point[i]);
    GpiImage(hps, IMGF_MONO, &size, kGlyphBytes, BodyGlyph[i].data());
  }

  // The hub covers the inner ends of the axes.
  GpiSetColor(hps, CLR_BACKGROUND);
  DrawCircle(hps, resolution, centre, R / kHubDivisor, DRO_OUTLINEFILL);
  GpiSetColor(hps, CLR_DARKBLUE);
  GpiSetLineWidth(hps, LINEWIDTH_THICK);
  DrawCircle(hps, resolution, centre, R / kHubDivisor, DRO_OUTLINE);
  GpiSetLineWidth(hps, LINEWIDTH_DEFAULT);

  return GpiSetTextAlignment(hps, keptH, keptV);
}
