// Inside a presentation space: its record, the handle check and the one
// mapping from our coordinates onto Cairo's. Private to the gpi_*.cpp files.
#pragma once
#include "gpi_cairo.h"

struct PresentationSpace {
  HPS handle;
  cairo_surface_t *surface; // own surface (image, SVG), else 0 (a caller's context)
  cairo_t *cr;              // context drawn with; one reference held
  LONG width, height;       // area (pels)
  LONG pelsPerMetreX, pelsPerMetreY;
  LONG color;      // current colour index
  FIXED lineWidth; // >= 0
  POINTL position; // current position (pels)
  ARCPARAMS arc;   // pels
  LONG alignHoriz, alignVert;
  int32_t fontFace;      // row of the face table in gpi_text.cpp
  LONG fontPoints;       // font size (points)
  PsDrawnHook drawnHook; // or 0
  void *drawnContext;
};

namespace gpi {

// PS_DEFAULT_FONT: row 2 of the face table ("Helvetica"), 10 points.
inline constexpr int32_t kDefaultFace = 2;
inline constexpr LONG kDefaultPoints = 10;

// The live presentation space of a handle, or 0.
PresentationSpace *Ps(HPS hps);

struct CairoPoint {
  double x, y; // Cairo's user space: x right, y down (pels)
};

// A point of ours (a whole number is the centre of that pel) in ps->cr's
// user space; the corner between pels is at a half: PelToCairo(ps, x - 0.5,
// y - 0.5) is the lower-left corner of pel (x, y).
inline CairoPoint PelToCairo(const PresentationSpace *ps, double x, double y) {
  return {x + 0.5, ps->height - y - 0.5};
}

// Sets ps->cr's source to a known colour index.
void SetSourceColor(const PresentationSpace *ps, LONG index);

// Adds to ps->cr's path the rectangle of pels x0..x1, y0..y1 (inclusive).
void AddPelRect(const PresentationSpace *ps, LONG x0, LONG y0, LONG x1, LONG y1);

// Saves ps->cr's state and sets the defaults every operation starts from
// (empty path, operator over, antialiasing, winding fill, no dash),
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

// GPI_OK unless ps->cr is in error (which sticks to a caller's context).
inline LONG Result(const PresentationSpace *ps) {
  return cairo_status(ps->cr) == CAIRO_STATUS_SUCCESS ? GPI_OK : GPI_ERROR;
}

inline void TellDrawn(const PresentationSpace *ps, const PsDrawnBox &box) {
  if (ps->drawnHook) ps->drawnHook(ps->drawnContext, &box);
}

} // namespace gpi
