// Presentation spaces over a caller's Cairo context, for the window layer,
// and the font metrics it needs for dialog units.
//
// Supported: a presentation space drawing on a Cairo context that the caller
// owns (a window's surface); the context behind any presentation space; filling a rectangle in our
// coordinates; metrics and text extents of a named font at a resolution.
#pragma once
#include <cairo.h>

#include "gpi.h"

// A presentation space over the caller's Cairo context cr, for an area of
// width x height pels (1 to 16384 each) at pelsPerMetreX x pelsPerMetreY
// (> 0). The area is cr's user space as the caller set it: origin at the
// area's top-left corner, x right, y down, one unit one pel; a translation
// by whole pels and a clip (e.g. a child window's place and its invalid
// region) are honoured. Every call saves and restores cr's state, so the
// caller may draw on cr between calls. The presentation space keeps a
// reference to cr until PsDestroy; the surface stays the
// caller's and is not erased. Returns 0 for a null cr, a cr in an error
// state or an argument out of range.
HPS PsCreateForCairo(cairo_t *cr, LONG width, LONG height, LONG pelsPerMetreX, LONG pelsPerMetreY);

// The Cairo context a presentation space draws with (its own for image and
// SVG targets, the caller's for PsCreateForCairo), or 0 for an invalid
// handle. Drawing on it directly uses Cairo's coordinates (y down).
cairo_t *PsCairo(HPS hps);

// Fills the rectangle rcl (our coordinates: pels xLeft to xRight - 1 and
// yBottom to yTop - 1) with a colour index, pixel exact; the current colour
// and position are unchanged. An empty rectangle draws nothing and succeeds.
BOOL PsFillRect(HPS hps, const RECTL *rcl, LONG color);

// Metrics of a font, in pels at the resolution asked for.
// The whole number of device pels that stand for one pel of a 96-dpi
// display at pelsPerMetre: 1 up to 143 dpi, 2 from 144 to 239 dpi, and so on.
inline LONG PsDeviceScale(LONG pelsPerMetre) {
  constexpr LONG k96Dpi = PS_DEFAULT_PELS_PER_METRE;
  const LONG scale = (pelsPerMetre + k96Dpi / 2) / k96Dpi;
  return scale < 1 ? 1 : scale;
}

struct PsFontMetrics {
  double aveCharWidth;   // mean advance of the letters a-z and A-Z (pels)
  double maxBaselineExt; // character height: ascender + descender (pels)
  double ascender;       // cell top above the baseline (pels, > 0)
  double descender;      // cell bottom below the baseline (pels, > 0)
};

// Metrics of the font named fontName ("10.Helvetica", as PsSetFontName)
// at pelsPerMetreX x pelsPerMetreY (> 0). A horizontal dialog unit is
// aveCharWidth / 4 pels, a vertical one maxBaselineExt / 8 pels. kFalse for
// an unknown font or a bad argument (then *metrics is unchanged).
BOOL PsQueryFontMetrics(const char *fontName, LONG pelsPerMetreX, LONG pelsPerMetreY,
                        PsFontMetrics *metrics);

// Extent of count bytes of text (as GpiCharStringAt takes them) in the font
// named fontName at the resolution: *width the advance of the string, *height
// its character height (ascender + descender), both in pels. kFalse for an
// unknown font or bad arguments.
BOOL PsQueryTextExtent(const char *fontName, LONG pelsPerMetreX, LONG pelsPerMetreY, LONG count,
                       const char *text, double *width, double *height);
