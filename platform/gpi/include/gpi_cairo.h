// Presentation spaces over a caller's Cairo context, for the window layer,
// and the font metrics it needs for dialog units.
#pragma once
#include <cairo.h>

#include "gpi.h"

// A presentation space over the caller's context cr for an area of width x
// height pels (1 to 16384 each) at a resolution (> 0). The area is cr's
// user space as the caller set it: origin at the area's top-left corner,
// x right, y down, one unit one pel; a translation by whole pels and a clip
// are honoured, and every call leaves cr's state as it found it. cr is
// referenced until PsDestroy; the surface is not erased. 0 for a null cr,
// one in an error state or an argument out of range.
HPS PsCreateForCairo(cairo_t *cr, LONG width, LONG height, LONG pelsPerMetreX, LONG pelsPerMetreY);

// A presentation space drawing into an RGB24 image surface, as one over a
// context on it translated by (x, y) and clipped to the count rectangles
// of clip (the area's coordinates: x right, y down) would: fills and
// strings are written into its pels directly, everything else through a
// context made when first needed. surface is referenced until PsDestroy.
// 0 for another kind of surface or an argument out of range.
HPS PsCreateForImage(cairo_surface_t *surface, LONG x, LONG y, const cairo_rectangle_int_t *clip,
                     int count, LONG width, LONG height, LONG pelsPerMetreX, LONG pelsPerMetreY);

// The context a presentation space draws with (Cairo's coordinates), or 0.
cairo_t *PsCairo(HPS hps);

// Fills rcl with a colour index, pixel exact; an empty rectangle succeeds.
BOOL PsFillRect(HPS hps, const RECTL *rcl, LONG color);

// The whole number of device pels that stand for one pel of a 96-dpi
// display: 1 up to 143 dpi, 2 from 144 to 239 dpi, and so on.
inline LONG PsDeviceScale(LONG pelsPerMetre) {
  const LONG scale = (pelsPerMetre + PS_DEFAULT_PELS_PER_METRE / 2) / PS_DEFAULT_PELS_PER_METRE;
  return scale < 1 ? 1 : scale;
}

// Finds the default font (PS_DEFAULT_FONT) and reads its file, as its
// first use would: the font directories' caches, the match, the face. Safe
// on a thread of its own while no other call of this layer runs (the
// window system's start calls it so while the display opens).
void PsPrepareDefaultFont();

// Metrics of a font (pels at the resolution asked for).
struct PsFontMetrics {
  double aveCharWidth;   // mean advance of the letters a-z and A-Z
  double maxBaselineExt; // character height: ascender + descender
  double ascender;       // cell top above the baseline (> 0)
  double descender;      // cell bottom below the baseline (> 0)
};
// Metrics of the font fontName (as PsSetFontName takes it) at a resolution
// (> 0); kFalse, *metrics unchanged, for an unknown font.
BOOL PsQueryFontMetrics(const char *fontName, LONG pelsPerMetreX, LONG pelsPerMetreY,
                        PsFontMetrics *metrics);
// The advance (*width) and character height (*height) of count bytes of
// text in that font (pels); kFalse for an unknown font or bad arguments.
BOOL PsQueryTextExtent(const char *fontName, LONG pelsPerMetreX, LONG pelsPerMetreY, LONG count,
                       const char *text, double *width, double *height);
