// Inside a presentation space: its record, the handle check and the one
// mapping from our coordinates onto Cairo's. Private to the gpi_*.cpp files.
#pragma once
#include <cairo.h>

#include "gpi.h"
#include "gpi_cairo.h"

// A presentation space, owned by the table of gpi_space.cpp.
struct PresentationSpace {
  HPS handle;
  cairo_surface_t *surface; // own surface (image, SVG), else 0 (a caller's context)
  cairo_t *cr;              // context drawn with; one reference held
  LONG width, height;       // area (pels)
  LONG pelsPerMetreX, pelsPerMetreY;
  LONG color;      // current colour index
  FIXED lineWidth; // as set (>= 0)
  POINTL position; // current position (pels)
  ARCPARAMS arc;   // current arc parameters (pels)
  LONG alignHoriz, alignVert;
  int32_t fontFace;      // row of the face table in gpi_text.cpp
  LONG fontPoints;       // font size (points)
  PsDrawnHook drawnHook; // told of each string and image drawn, or 0
  void *drawnContext;
};

namespace gpi {

// PS_DEFAULT_FONT: row 2 of the face table ("Helvetica"), 10 points.
inline constexpr int32_t kDefaultFace = 2;
inline constexpr LONG kDefaultPoints = 10;

// The presentation space behind a handle, or 0 when the handle is 0, ended
// or never made.
PresentationSpace *Ps(HPS hps);

// A point of Cairo's user space: x right, y down (pels).
struct CairoPoint {
  double x, y;
};

// The one place where our coordinates meet Cairo's: a point in ours (origin
// at the lower left, y up; a whole number is the centre of that pel) in the
// user space of ps->cr (origin at the area's top-left corner, y down). The
// corner between pels is at a half: PelToCairo(ps, x - 0.5, y - 0.5) is the
// lower-left corner of pel (x, y).
inline CairoPoint PelToCairo(const PresentationSpace *ps, double x, double y) {
  return {x + 0.5, ps->height - y - 0.5};
}

// Sets the source of ps->cr to the colour of an index; false for an unknown
// one. Call inside a DrawScope.
bool SetSourceColor(const PresentationSpace *ps, LONG index);

// Adds to ps->cr's path the rectangle covering pels x0..x1 and y0..y1
// (inclusive, our coordinates).
void AddPelRect(const PresentationSpace *ps, LONG x0, LONG y0, LONG x1, LONG y1);

// Saves ps->cr's state and sets the defaults every operation starts from
// (empty path, operator over, antialiasing on, winding fill, no dash),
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

// GPI_OK when ps->cr has no error (an error would stick to a caller's
// context), else GPI_ERROR.
inline LONG Result(const PresentationSpace *ps) {
  return cairo_status(ps->cr) == CAIRO_STATUS_SUCCESS ? GPI_OK : GPI_ERROR;
}

// Tells a presentation space's drawn hook, if any, of a box drawn.
inline void TellDrawn(const PresentationSpace *ps, const PsDrawnBox &box) {
  if (ps->drawnHook) ps->drawnHook(ps->drawnContext, &box);
}

} // namespace gpi
