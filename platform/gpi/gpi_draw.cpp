// Colours, fills, lines, arcs and monochrome images.
#include <cmath>

#include "gpi_space.h"

using namespace gpi;

namespace {

// The system window colour: a very light grey, so that a window's face and
// pure white (CLR_WHITE) can be told apart.
constexpr ULONG kSystemWindowRgb = 0xF8F8F8;

// The classic 16-colour palette by colour index (0xRRGGBB); CLR_NEUTRAL is
// black on a display, and row 0 is not used.
constexpr ULONG kPalette[] = {0x000000, 0x0000FF, 0xFF0000, 0xFF00FF, 0x00FF00, 0x00FFFF,
                              0xFFFF00, 0x000000, 0x808080, 0x000080, 0x800000, 0x800080,
                              0x008000, 0x008080, 0x808000, 0xCCCCCC};
static_assert(sizeof kPalette / sizeof kPalette[0] == CLR_PALEGRAY + 1);

} // namespace

ULONG GpiColorRgb(LONG index) {
  if (index >= CLR_BLUE && index <= CLR_PALEGRAY) return kPalette[index];
  switch (index) {
  case CLR_BLACK: return 0x000000;
  case CLR_WHITE: return 0xFFFFFF;
  case CLR_BACKGROUND:
  case SYSCLR_WINDOW: return kSystemWindowRgb;
  default: return GPI_NO_RGB;
  }
}

void gpi::SetSourceColor(const PresentationSpace *ps, LONG index) {
  const ULONG rgb = GpiColorRgb(index);
  cairo_set_source_rgb(ps->cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                       (rgb & 0xFF) / 255.0);
}

void gpi::AddPelRect(const PresentationSpace *ps, LONG x0, LONG y0, LONG x1, LONG y1) {
  // Opposite corners: the lower-left one of pel (x0, y0), the upper-right
  // one of pel (x1, y1).
  CairoPoint a = PelToCairo(ps, x0 - 0.5, y0 - 0.5);
  CairoPoint b = PelToCairo(ps, x1 + 0.5, y1 + 0.5);
  cairo_rectangle(ps->cr, a.x, b.y, b.x - a.x, a.y - b.y);
}

BOOL GpiSetColor(HPS hps, LONG color) {
  PresentationSpace *ps = Ps(hps);
  if (!ps || GpiColorRgb(color) == GPI_NO_RGB) return kFalse;
  ps->color = color;
  return kTrue;
}

BOOL PsFillRect(HPS hps, const RECTL *rcl, LONG color) {
  PresentationSpace *ps = Ps(hps);
  if (!ps || !rcl || GpiColorRgb(color) == GPI_NO_RGB) return kFalse;
  if (rcl->xRight > rcl->xLeft && rcl->yTop > rcl->yBottom) {
    DrawScope scope(ps);
    SetSourceColor(ps, color);
    AddPelRect(ps, rcl->xLeft, rcl->yBottom, rcl->xRight - 1, rcl->yTop - 1);
    cairo_set_antialias(ps->cr, CAIRO_ANTIALIAS_NONE);
    cairo_fill(ps->cr);
  }
  return Result(ps);
}

BOOL GpiErase(HPS hps) {
  PresentationSpace *ps = Ps(hps);
  if (!ps) return kFalse;
  RECTL all{0, 0, ps->width, ps->height};
  return PsFillRect(hps, &all, CLR_BACKGROUND);
}

namespace {

constexpr LONG kMaxImageSide = 16384; // pels
constexpr double kFixedOne = 65536.0; // FIXED 1.0
// Control-point distance of a cubic Bezier quarter of the unit circle,
// 4/3 (sqrt 2 - 1); the curve strays from the circle by 0.03 %.
constexpr double kQuarterArc = 0.5522847498307936;

// Sets ps->cr up to stroke in the current colour and line width (at least
// a pel, times the device scale), with square caps so that both end pels of
// a line are covered.
void SetStroke(const PresentationSpace *ps) {
  const double w = ps->lineWidth / kFixedOne;
  SetSourceColor(ps, ps->color);
  cairo_set_line_width(ps->cr, (w < 1.0 ? 1.0 : w) * PsDeviceScale(ps->pelsPerMetreX));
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
  return Result(ps);
}

BOOL GpiSetArcParams(HPS hps, const ARCPARAMS *arc) {
  PresentationSpace *ps = Ps(hps);
  if (!ps || !arc) return kFalse;
  ps->arc = *arc;
  return kTrue;
}

LONG GpiFullArc(HPS hps, LONG control, FIXED multiplier) {
  PresentationSpace *ps = Ps(hps);
  if (!ps || multiplier < 0 || (control != DRO_OUTLINE && control != DRO_OUTLINEFILL))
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
    if (control == DRO_OUTLINEFILL) cairo_fill_preserve(ps->cr);
    cairo_stroke(ps->cr);
  }
  return Result(ps);
}

namespace {

// True when bit (col, row) of a monochrome image is set; false outside it.
bool ImageBit(const BYTE *data, LONG rowBytes, const SIZEL *size, LONG col, LONG row) {
  if (col < 0 || row < 0 || col >= size->cx || row >= size->cy) return false;
  return (data[row * rowBytes + (col >> 3)] >> (7 - (col & 7))) & 1;
}

// Adds to ps->cr's path the image traced as strokes one image pel wide
// through the centres of its set pels: each set pel a dot, joined to each
// set neighbour, a diagonal neighbour only where no orthogonal pel already
// joins the two. Image pel (col, row) becomes the cell of cw x ch Cairo
// units whose top-left corner is (left + col cw, top + row ch).
void AddTracedImage(const PresentationSpace *ps, const BYTE *data, LONG rowBytes, const SIZEL *size,
                    double left, double top, double cw, double ch) {
  cairo_t *cr = ps->cr;
  auto centre = [&](LONG col, LONG row) {
    return CairoPoint{left + (col + 0.5) * cw, top + (row + 0.5) * ch};
  };
  auto set = [&](LONG col, LONG row) { return ImageBit(data, rowBytes, size, col, row); };
  for (LONG row = 0; row < size->cy; ++row) {
    for (LONG col = 0; col < size->cx; ++col) {
      if (!set(col, row)) continue;
      const CairoPoint a = centre(col, row);
      cairo_move_to(cr, a.x, a.y);
      cairo_line_to(cr, a.x, a.y);
      static constexpr LONG kStep[4][2] = {{1, 0}, {0, 1}, {1, 1}, {-1, 1}};
      for (const auto &d : kStep) {
        const LONG c = col + d[0], r = row + d[1];
        if (!set(c, r)) continue;
        if (d[0] != 0 && d[1] != 0 && (set(c, row) || set(col, r))) continue;
        const CairoPoint b = centre(c, r);
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
      }
    }
  }
}

// Tells the drawn hook of the pels that the path about to be filled (or
// stroked) covers: Cairo's extents in user space, our pel x = column,
// y = height - 1 - row. A sliver under a hundredth of a pel is no cover.
void TellInk(const PresentationSpace *ps, bool stroke) {
  if (!ps->drawnHook) return;
  double x0, y0, x1, y1;
  if (stroke)
    cairo_stroke_extents(ps->cr, &x0, &y0, &x1, &y1);
  else
    cairo_fill_extents(ps->cr, &x0, &y0, &x1, &y1);
  if (x1 <= x0 || y1 <= y0) return; // no set bits
  constexpr double kSliver = 0.01;
  const LONG h = ps->height;
  TellDrawn(ps, PsDrawnBox{PsDrawnBox::kImage, static_cast<LONG>(std::floor(x0 + kSliver)),
                           h - static_cast<LONG>(std::ceil(y1 - kSliver)),
                           static_cast<LONG>(std::ceil(x1 - kSliver)) - 1,
                           h - 1 - static_cast<LONG>(std::floor(y0 + kSliver)), nullptr, 0});
}

} // namespace

LONG GpiImage(HPS hps, LONG format, const SIZEL *size, LONG length, const BYTE *data) {
  PresentationSpace *ps = Ps(hps);
  if (!ps || format != IMGF_MONO || !size || !data || size->cx < 1 || size->cy < 1 ||
      size->cx > kMaxImageSide || size->cy > kMaxImageSide)
    return GPI_ERROR;
  const LONG rowBytes = (size->cx + 7) / 8;
  if (length < rowBytes * size->cy) return GPI_ERROR;
  const LONG cx = GpiImageDrawnSide(size->cx, ps->pelsPerMetreX);
  const LONG cy = GpiImageDrawnSide(size->cy, ps->pelsPerMetreY);
  // The drawn image's top-left pel: the image grows about its centre.
  const LONG x0 = ps->position.x - (cx - size->cx) / 2;
  const LONG y0 = ps->position.y + (cy - size->cy) / 2;
  {
    DrawScope scope(ps);
    SetSourceColor(ps, ps->color);
    if (cx == size->cx && cy == size->cy) {
      // Each run of set bits in a row is one rectangle, filled without
      // antialiasing: exact on pixels, crisp in an SVG.
      for (LONG row = 0; row < size->cy; ++row) {
        LONG col = 0;
        while (col < size->cx) {
          if (!ImageBit(data, rowBytes, size, col, row)) {
            ++col;
            continue;
          }
          LONG end = col;
          while (ImageBit(data, rowBytes, size, end + 1, row)) ++end;
          AddPelRect(ps, x0 + col, y0 - row, x0 + end, y0 - row);
          col = end + 1;
        }
      }
      cairo_set_antialias(ps->cr, CAIRO_ANTIALIAS_NONE);
      TellInk(ps, false);
      cairo_fill(ps->cr);
    } else {
      const CairoPoint corner = PelToCairo(ps, x0 - 0.5, y0 + 0.5);
      const double cw = static_cast<double>(cx) / size->cx;
      const double ch = static_cast<double>(cy) / size->cy;
      AddTracedImage(ps, data, rowBytes, size, corner.x, corner.y, cw, ch);
      // Strokes one image pel wide keep the ink inside the cells of the set
      // pels, as at the image's own size.
      cairo_set_line_width(ps->cr, cw < ch ? cw : ch);
      cairo_set_line_cap(ps->cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_join(ps->cr, CAIRO_LINE_JOIN_ROUND);
      TellInk(ps, true);
      cairo_stroke(ps->cr);
    }
  }
  return Result(ps);
}
