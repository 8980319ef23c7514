// Inside a presentation space: its record, the handle check and the one
// mapping from our coordinates onto Cairo's. Private to the gpi_*.cpp files.
//
// Supported: the record; Ps (handle check); PelToCairo (the y flip); the
// drawing-state helpers the operations share; the font lookup of
// gpi_text.cpp.
#pragma once
#include <cairo.h>

#include "gpi.h"
#include "gpi_cairo.h"

namespace gpi {

enum class PsTarget : int32_t { kImage, kSvg, kCairo };

} // namespace gpi

// A presentation space, owned by the handle table of gpi_space.cpp.
struct PresentationSpace {
  gpi::PsTarget target;     // what cr draws on
  cairo_surface_t *surface; // own surface (image, SVG), else 0
  cairo_t *cr;              // context drawn with; one reference held
  LONG width, height;       // area (pels)
  LONG pelsPerMetreX, pelsPerMetreY;
  LONG color;               // current colour index
  LONG backColor;           // colour index of CLR_BACKGROUND, never 0
  FIXED lineWidth;          // as set (FIXED, >= 0)
  POINTL position;          // current position (pels)
  ARCPARAMS arc;            // current arc parameters (pels)
  LONG alignHoriz, alignVert;
  int32_t fontFace;         // row of the face table in gpi_text.cpp
  LONG fontPoints;          // font size (points)
  cairo_font_face_t *font;  // resolved face, one reference held; 0 until used
  PsDrawnHook drawnHook;    // told of each string and image drawn, or 0
  void *drawnContext;
};

namespace gpi {

// The presentation space behind a handle, or 0 when the handle is 0, ended
// or never made.
PresentationSpace *Ps(HPS hps);

// A point of Cairo's user space: x right, y down (pels).
struct CairoPoint { double x, y; };

// The one place where our coordinates meet Cairo's. Given a point in our
// coordinates (pels, origin at the lower left, y up; a whole number is the
// centre of that pel), returns the same point in the user space of ps->cr
// (origin at the top-left corner of the area, y down). The corner between
// pels is at a half: PelToCairo(ps, x - 0.5, y - 0.5) is the lower-left
// corner of pel (x, y).
inline CairoPoint PelToCairo(const PresentationSpace *ps, double x, double y) {
  return {x + 0.5, ps->height - y - 0.5};
}

// Sets the source of ps->cr to the colour of an index (CLR_BACKGROUND gives
// the background); kFalse for an unknown index. Call inside cairo_save.
bool SetSourceColor(const PresentationSpace *ps, LONG index);

// The colour of a known index other than CLR_BACKGROUND as 0xRRGGBB, or
// GPI_NO_RGB.
ULONG PaletteRgb(LONG index);

// The device scale of a presentation space (PsDeviceScale of its
// horizontal resolution): images are drawn magnified by it and lines at
// least that wide, so that they keep their size beside texts of the same
// resolution.
inline LONG DeviceScale(const PresentationSpace *ps) { return PsDeviceScale(ps->pelsPerMetreX); }

// Adds to ps->cr's path the rectangle covering pels x0..x1 and y0..y1
// (inclusive, our coordinates).
void AddPelRect(const PresentationSpace *ps, LONG x0, LONG y0, LONG x1, LONG y1);

// Saves ps->cr's state and sets the drawing defaults every operation starts
// from (empty path, operator over, antialiasing on, winding fill, no dash),
// whatever a caller's context had; restores it on leaving.
class DrawScope {
public:
  explicit DrawScope(const PresentationSpace *ps);
  ~DrawScope();
  DrawScope(const DrawScope &) = delete;
  DrawScope &operator=(const DrawScope &) = delete;

private:
  cairo_t *cr_;
};

// True when ps->cr has no error; an error would stick to the caller's context.
bool CairoOk(const PresentationSpace *ps);

// Sets up the state of a new presentation space over cr (referenced): colour
// black, background the system window colour, line width default, position
// (0, 0), arc (1, 1, 0, 0), alignment left and base, PS_DEFAULT_FONT.
void PsInitState(PresentationSpace *ps, PsTarget target, cairo_surface_t *surface,
                 cairo_t *cr, LONG width, LONG height, LONG ppmX, LONG ppmY);

// Tells a presentation space's drawn hook, if any, of a box drawn.
inline void TellDrawn(const PresentationSpace *ps, const PsDrawnBox &box) {
  if (ps->drawnHook) ps->drawnHook(ps->drawnContext, &box);
}

// Releases the font reference of a presentation space (gpi_text.cpp).
void PsReleaseFont(PresentationSpace *ps);
// The face row and size of PS_DEFAULT_FONT (gpi_text.cpp).
void DefaultFont(int32_t *face, LONG *points);

} // namespace gpi
