// The wheel's drawing steps: circles, cusp axes and cusp labels, each in the
// presentation space's current colour and line width.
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
                    LONG R, LONG n, const LONG resolution[2], LONG m, LONG x,
                    const LabelSide place[2]) {
  const CuspSidePoints own = CuspSideAt(centre, symOrigin, R, resolution, m, x, 0, place[0]);
  const CuspSidePoints opp = CuspSideAt(centre, symOrigin, R, resolution, m, x, 1, place[1]);
  const CuspLabelStyle style = CuspStyle(n);
  const CuspLabelTexts t = CuspTexts(x);

  DrawGlyph(hps, own.sign, SignGlyph[t.sign[0]]);
  DrawGlyph(hps, opp.sign, SignGlyph[t.sign[1]]);
  GpiSetTextAlignment(hps, style.degH, style.degV);
  DrawText(hps, opp.degree, t.degrees);
  DrawText(hps, own.degree, t.degrees);
  GpiSetTextAlignment(hps, style.minH, style.minV);
  DrawText(hps, opp.minute, t.minutes);
  DrawText(hps, own.minute, t.minutes);
}

} // namespace rotula
