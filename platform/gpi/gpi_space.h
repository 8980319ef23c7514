// Inside a presentation space: its record, the handle check and the one
// mapping from our coordinates onto Cairo's. Private to the gpi_*.cpp files.
#pragma once
#include <vector>

#include "gpi_cairo.h"

// The pels a space over an RGB24 image surface draws into: its area's
// top-left corner in the surface and its clip, rectangles of the area
// (x right, y down). Fills and strings go straight into the pels; a Cairo
// context is made only for what else is drawn (Cr).
struct DirectTarget {
  cairo_surface_t *surface = nullptr; // one reference held; 0 when not direct
  LONG x = 0, y = 0;
  std::vector<cairo_rectangle_int_t> clip;
};

struct PresentationSpace {
  HPS handle;
  cairo_surface_t *surface; // own surface (image, SVG), else 0 (a caller's context)
  mutable cairo_t *cr;      // context drawn with (made by Cr); one reference held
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
  DirectTarget direct{};
};

namespace gpi {

// PS_DEFAULT_FONT: row 2 of the face table ("Helvetica"), 10 points.
inline constexpr int32_t kDefaultFace = 2;
inline constexpr LONG kDefaultPoints = 10;

// The live presentation space of a handle, or 0.
PresentationSpace *Ps(HPS hps);

// ps's Cairo context; a direct space's is made on first use, over its
// surface with its translation and clip.
cairo_t *Cr(const PresentationSpace *ps);

// The surface pels of a direct space, ready to be written (Cairo's pending
// drawing flushed), or 0 when ps is not direct; Written tells Cairo which
// of them changed (surface coordinates).
unsigned char *DirectPels(const PresentationSpace *ps, int *stride, int *width, int *height);
void DirectWritten(const PresentationSpace *ps, int x, int y, int cx, int cy);

// The word Cairo stores in an RGB24 pel for an opaque colour 0xRRGGBB.
inline uint32_t Rgb24Pel(ULONG rgb) { return 0xFF000000u | (rgb & 0xFFFFFFu); }

struct CairoPoint {
  double x, y; // Cairo's user space: x right, y down (pels)
};

// A point of ours (a whole number is the centre of that pel) in ps->cr's
// user space; the corner between pels is at a half: PelToCairo(ps, x - 0.5,
// y - 0.5) is the lower-left corner of pel (x, y).
inline CairoPoint PelToCairo(const PresentationSpace *ps, double x, double y) {
  return {x + 0.5, ps->height - y - 0.5};
}

// Sets Cr(ps)'s source to a known colour index.
void SetSourceColor(const PresentationSpace *ps, LONG index);

// Adds to Cr(ps)'s path the rectangle of pels x0..x1, y0..y1 (inclusive).
void AddPelRect(const PresentationSpace *ps, LONG x0, LONG y0, LONG x1, LONG y1);

// Saves Cr(ps)'s state and sets the defaults every operation starts from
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

// GPI_OK unless ps's context is in error (which sticks to a caller's context).
inline LONG Result(const PresentationSpace *ps) {
  return !ps->cr || cairo_status(ps->cr) == CAIRO_STATUS_SUCCESS ? GPI_OK : GPI_ERROR;
}

inline void TellDrawn(const PresentationSpace *ps, const PsDrawnBox &box) {
  if (ps->drawnHook) ps->drawnHook(ps->drawnContext, &box);
}

} // namespace gpi
