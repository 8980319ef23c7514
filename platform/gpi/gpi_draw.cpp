// Lines, arcs and monochrome images.
//
// Supported: GpiSetLineWidth (default 0 and normal 1.0 draw 1 pel wide,
// thick 2.0 draws 2 pels), GpiMove, GpiLine, GpiSetArcParams, GpiFullArc
// (DRO_OUTLINE, DRO_FILL, DRO_OUTLINEFILL, any multiplier >= 0), GpiImage
// (IMGF_MONO, any size up to 16384 x 16384, pixel exact, magnified by the
// device scale).
#include "gpi_space.h"

using namespace gpi;

namespace {

constexpr LONG kMaxImageSide = 16384;      // pels
constexpr double kFixedOne = 65536.0;      // FIXED 1.0
// Control-point distance of a cubic Bezier quarter of the unit circle,
// 4/3 (sqrt 2 - 1); the curve strays from the circle by 0.03 %.
constexpr double kQuarterArc = 0.5522847498307936;

// Line width in pels of a FIXED line width: at least one pel, times the
// device scale.
double LineWidthPels(const PresentationSpace *ps) {
  double w = ps->lineWidth / kFixedOne;
  return (w < 1.0 ? 1.0 : w) * static_cast<double>(DeviceScale(ps));
}

// Sets ps->cr up to stroke in the current colour and line width, with
// square caps so that both end pels of a line are covered.
void SetStroke(const PresentationSpace *ps) {
  SetSourceColor(ps, ps->color);
  cairo_set_line_width(ps->cr, LineWidthPels(ps));
  cairo_set_line_cap(ps->cr, CAIRO_LINE_CAP_SQUARE);
  cairo_set_line_join(ps->cr, CAIRO_LINE_JOIN_MITER);
}

} // namespace

BOOL GpiSetLineWidth(HPS hps, FIXED width) {
  PresentationSpace *ps = Ps(hps);
  if (!ps || width < 0) return kFalse;
  ps->lineWidth = width;
  return kTrue;
}

BOOL GpiMove(HPS hps, const POINTL *pt) {
  PresentationSpace *ps = Ps(hps);
  if (!ps || !pt) return kFalse;
  ps->position = *pt;
  return kTrue;
}

LONG GpiLine(HPS hps, const POINTL *pt) {
  PresentationSpace *ps = Ps(hps);
  if (!ps || !pt) return GPI_ERROR;
  {
    DrawScope scope(ps);
    SetStroke(ps);
    CairoPoint a = PelToCairo(ps, ps->position.x, ps->position.y);
    CairoPoint b = PelToCairo(ps, pt->x, pt->y);
    cairo_move_to(ps->cr, a.x, a.y);
    cairo_line_to(ps->cr, b.x, b.y);
    cairo_stroke(ps->cr);
  }
  ps->position = *pt;
  return CairoOk(ps) ? GPI_OK : GPI_ERROR;
}

BOOL GpiSetArcParams(HPS hps, const ARCPARAMS *arc) {
  PresentationSpace *ps = Ps(hps);
  if (!ps || !arc) return kFalse;
  ps->arc = *arc;
  return kTrue;
}

LONG GpiFullArc(HPS hps, LONG control, FIXED multiplier) {
  PresentationSpace *ps = Ps(hps);
  if (!ps || multiplier < 0 ||
      (control != DRO_FILL && control != DRO_OUTLINE && control != DRO_OUTLINEFILL))
    return GPI_ERROR;
  {
    DrawScope scope(ps);
    // The unit circle mapped by the arc parameters, scaled and placed at the
    // current position, built point by point in our coordinates so that a
    // degenerate ellipse (P = 0, say) is a line and never a singular matrix.
    const double m = multiplier / kFixedOne;
    const ARCPARAMS &a = ps->arc;
    const double cx = ps->position.x, cy = ps->position.y;
    auto at = [&](double u, double v) {
      return PelToCairo(ps, cx + m * (a.lP * u + a.lR * v), cy + m * (a.lS * u + a.lQ * v));
    };
    // Quarter k runs from angle k * 90 to (k + 1) * 90 degrees.
    static constexpr double kCorner[5][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 0}};
    CairoPoint p = at(1, 0);
    cairo_move_to(ps->cr, p.x, p.y);
    for (int k = 0; k < 4; ++k) {
      const double *s = kCorner[k], *e = kCorner[k + 1];
      CairoPoint c1 = at(s[0] + kQuarterArc * e[0], s[1] + kQuarterArc * e[1]);
      CairoPoint c2 = at(e[0] + kQuarterArc * s[0], e[1] + kQuarterArc * s[1]);
      CairoPoint q = at(e[0], e[1]);
      cairo_curve_to(ps->cr, c1.x, c1.y, c2.x, c2.y, q.x, q.y);
    }
    cairo_close_path(ps->cr);
    SetStroke(ps);
    if (control == DRO_OUTLINEFILL)
      cairo_fill_preserve(ps->cr);
    else if (control == DRO_FILL)
      cairo_fill(ps->cr);
    if (control != DRO_FILL) cairo_stroke(ps->cr);
  }
  return CairoOk(ps) ? GPI_OK : GPI_ERROR;
}

LONG GpiImage(HPS hps, LONG format, const SIZEL *size, LONG length, const BYTE *data) {
  PresentationSpace *ps = Ps(hps);
  if (!ps || format != IMGF_MONO || !size || !data || size->cx < 1 || size->cy < 1 ||
      size->cx > kMaxImageSide || size->cy > kMaxImageSide)
    return GPI_ERROR;
  const LONG rowBytes = (size->cx + 7) / 8;
  if (length < rowBytes * size->cy) return GPI_ERROR;
  {
    DrawScope scope(ps);
    // Each run of set bits in a row becomes one pel-aligned rectangle, filled
    // without antialiasing: exact on pixels, and crisp shapes in an SVG.
    // Magnified by the device scale s, each image pel is s x s pels, about
    // the centre of the image as drawn at scale 1.
    const LONG s = DeviceScale(ps);
    const LONG x0 = ps->position.x - size->cx * (s - 1) / 2;
    const LONG y0 = ps->position.y + size->cy * (s - 1) / 2;
    for (LONG row = 0; row < size->cy; ++row) {
      const BYTE *bits = data + row * rowBytes;
      LONG col = 0;
      while (col < size->cx) {
        auto set = [&](LONG c) { return (bits[c >> 3] >> (7 - (c & 7))) & 1; };
        if (!set(col)) {
          ++col;
          continue;
        }
        LONG end = col;
        while (end + 1 < size->cx && set(end + 1)) ++end;
        AddPelRect(ps, x0 + col * s, y0 - row * s - (s - 1), x0 + end * s + (s - 1), y0 - row * s);
        col = end + 1;
      }
    }
    SetSourceColor(ps, ps->color);
    cairo_set_antialias(ps->cr, CAIRO_ANTIALIAS_NONE);
    cairo_fill(ps->cr);
  }
  return CairoOk(ps) ? GPI_OK : GPI_ERROR;
}
