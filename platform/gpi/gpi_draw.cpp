// Colours, fills, lines, arcs and monochrome images.
#include <algorithm>
#include <climits>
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
  cairo_set_source_rgb(Cr(ps), ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                       (rgb & 0xFF) / 255.0);
}

void gpi::AddPelRect(const PresentationSpace *ps, LONG x0, LONG y0, LONG x1, LONG y1) {
  // Opposite corners: the lower-left one of pel (x0, y0), the upper-right
  // one of pel (x1, y1).
  CairoPoint a = PelToCairo(ps, x0 - 0.5, y0 - 0.5);
  CairoPoint b = PelToCairo(ps, x1 + 0.5, y1 + 0.5);
  cairo_rectangle(Cr(ps), a.x, b.y, b.x - a.x, a.y - b.y);
}

BOOL GpiSetColor(HPS hps, LONG color) {
  PresentationSpace *ps = Ps(hps);
  if (!ps || GpiColorRgb(color) == GPI_NO_RGB) return kFalse;
  ps->color = color;
  return kTrue;
}

namespace {

// Fills pels x0..x1, y0..y1 (inclusive, y up) of a direct space with an
// opaque colour, within its clip; false when ps is not direct.
bool FillDirect(const PresentationSpace *ps, LONG x0, LONG y0, LONG x1, LONG y1, ULONG rgb) {
  int stride, cx, cy;
  unsigned char *pels = DirectPels(ps, &stride, &cx, &cy);
  if (!pels) return false;
  const uint32_t word = Rgb24Pel(rgb);
  const LONG ox = ps->direct.x, oy = ps->direct.y;
  // The rectangle in surface pels, [left, right) x [top, bottom).
  const LONG left = x0 + ox, right = x1 + 1 + ox;
  const LONG top = ps->height - 1 - y1 + oy, bottom = ps->height - y0 + oy;
  for (const cairo_rectangle_int_t &c : ps->direct.clip) {
    const LONG l = std::max({left, LONG{c.x} + ox, LONG{0}});
    const LONG r = std::min({right, LONG{c.x} + c.width + ox, LONG{cx}});
    const LONG t = std::max({top, LONG{c.y} + oy, LONG{0}});
    const LONG b = std::min({bottom, LONG{c.y} + c.height + oy, LONG{cy}});
    if (l >= r || t >= b) continue;
    for (LONG row = t; row < b; ++row) {
      auto *p = reinterpret_cast<uint32_t *>(pels + static_cast<size_t>(row) * stride) + l;
      std::fill(p, p + (r - l), word);
    }
    DirectWritten(ps, static_cast<int>(l), static_cast<int>(t), static_cast<int>(r - l),
                  static_cast<int>(b - t));
  }
  return true;
}

} // namespace

BOOL PsFillRect(HPS hps, const RECTL *rcl, LONG color) {
  PresentationSpace *ps = Ps(hps);
  if (!ps || !rcl || GpiColorRgb(color) == GPI_NO_RGB) return kFalse;
  if (rcl->xRight > rcl->xLeft && rcl->yTop > rcl->yBottom &&
      FillDirect(ps, rcl->xLeft, rcl->yBottom, rcl->xRight - 1, rcl->yTop - 1, GpiColorRgb(color)))
    return Result(ps);
  if (rcl->xRight > rcl->xLeft && rcl->yTop > rcl->yBottom) {
    DrawScope scope(ps);
    SetSourceColor(ps, color);
    AddPelRect(ps, rcl->xLeft, rcl->yBottom, rcl->xRight - 1, rcl->yTop - 1);
    cairo_set_antialias(Cr(ps), CAIRO_ANTIALIAS_NONE);
    cairo_fill(Cr(ps));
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

// Sets Cr(ps) up to stroke in the current colour and line width (at least
// a pel, times the device scale), with square caps so that both end pels of
// a line are covered.
void SetStroke(const PresentationSpace *ps) {
  const double w = ps->lineWidth / kFixedOne;
  SetSourceColor(ps, ps->color);
  cairo_set_line_width(Cr(ps), (w < 1.0 ? 1.0 : w) * PsDeviceScale(ps->pelsPerMetreX));
  cairo_set_line_cap(Cr(ps), CAIRO_LINE_CAP_SQUARE);
  cairo_set_line_join(Cr(ps), CAIRO_LINE_JOIN_MITER);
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
    cairo_move_to(Cr(ps), a.x, a.y);
    cairo_line_to(Cr(ps), b.x, b.y);
    cairo_stroke(Cr(ps));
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
    cairo_move_to(Cr(ps), p.x, p.y);
    for (int k = 0; k < 4; ++k) {
      const double *s = kCorner[k], *e = kCorner[k + 1];
      CairoPoint c1 = at(s[0] + kQuarterArc * e[0], s[1] + kQuarterArc * e[1]);
      CairoPoint c2 = at(e[0] + kQuarterArc * s[0], e[1] + kQuarterArc * s[1]);
      CairoPoint q = at(e[0], e[1]);
      cairo_curve_to(Cr(ps), c1.x, c1.y, c2.x, c2.y, q.x, q.y);
    }
    cairo_close_path(Cr(ps));
    SetStroke(ps);
    if (control == DRO_OUTLINEFILL) cairo_fill_preserve(Cr(ps));
    cairo_stroke(Cr(ps));
  }
  return Result(ps);
}

namespace {

// True when bit (col, row) of a monochrome image is set; false outside it.
bool ImageBit(const BYTE *data, LONG rowBytes, const SIZEL *size, LONG col, LONG row) {
  if (col < 0 || row < 0 || col >= size->cx || row >= size->cy) return false;
  return (data[row * rowBytes + (col >> 3)] >> (7 - (col & 7))) & 1;
}

// Calls run(first, last, row) for each run of set bits in a row of the
// image, columns first to last inclusive, rows from the top.
template <typename Run>
void ForEachRun(const BYTE *data, LONG rowBytes, const SIZEL *size, Run run) {
  for (LONG row = 0; row < size->cy; ++row)
    for (LONG col = 0; col < size->cx;) {
      if (!ImageBit(data, rowBytes, size, col, row)) {
        ++col;
        continue;
      }
      LONG end = col;
      while (ImageBit(data, rowBytes, size, end + 1, row)) ++end;
      run(col, end, row);
      col = end + 1;
    }
}

// Adds to Cr(ps)'s path the image traced as strokes one image pel wide
// through the centres of its set pels: each set pel a dot, joined to each
// set neighbour, a diagonal neighbour only where no orthogonal pel already
// joins the two. Image pel (col, row) becomes the cell of cw x ch Cairo
// units whose top-left corner is (left + col cw, top + row ch).
void AddTracedImage(const PresentationSpace *ps, const BYTE *data, LONG rowBytes, const SIZEL *size,
                    double left, double top, double cw, double ch) {
  cairo_t *cr = Cr(ps);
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
    cairo_stroke_extents(Cr(ps), &x0, &y0, &x1, &y1);
  else
    cairo_fill_extents(Cr(ps), &x0, &y0, &x1, &y1);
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
  if (cx == size->cx && cy == size->cy && ps->direct.surface) {
    // The same runs straight into a direct space's pels.
    LONG left = INT32_MAX, right = INT32_MIN, bottom = INT32_MAX, top = INT32_MIN;
    ForEachRun(data, rowBytes, size, [&](LONG col, LONG end, LONG row) {
      FillDirect(ps, x0 + col, y0 - row, x0 + end, y0 - row, GpiColorRgb(ps->color));
      left = std::min(left, x0 + col), right = std::max(right, x0 + end);
      bottom = std::min(bottom, y0 - row), top = std::max(top, y0 - row);
    });
    if (ps->drawnHook && left <= right)
      TellDrawn(ps, PsDrawnBox{PsDrawnBox::kImage, left, bottom, right, top, nullptr, 0});
    return Result(ps);
  }
  {
    DrawScope scope(ps);
    SetSourceColor(ps, ps->color);
    if (cx == size->cx && cy == size->cy) {
      // Each run of set bits in a row is one rectangle, filled without
      // antialiasing: exact on pixels, crisp in an SVG.
      ForEachRun(data, rowBytes, size, [&](LONG col, LONG end, LONG row) {
        AddPelRect(ps, x0 + col, y0 - row, x0 + end, y0 - row);
      });
      cairo_set_antialias(Cr(ps), CAIRO_ANTIALIAS_NONE);
      TellInk(ps, false);
      cairo_fill(Cr(ps));
    } else {
      const CairoPoint corner = PelToCairo(ps, x0 - 0.5, y0 + 0.5);
      const double cw = static_cast<double>(cx) / size->cx;
      const double ch = static_cast<double>(cy) / size->cy;
      AddTracedImage(ps, data, rowBytes, size, corner.x, corner.y, cw, ch);
      // Strokes one image pel wide keep the ink inside the cells of the set
      // pels, as at the image's own size.
      cairo_set_line_width(Cr(ps), cw < ch ? cw : ch);
      cairo_set_line_cap(Cr(ps), CAIRO_LINE_CAP_ROUND);
      cairo_set_line_join(Cr(ps), CAIRO_LINE_JOIN_ROUND);
      TellInk(ps, true);
      cairo_stroke(Cr(ps));
    }
  }
  return Result(ps);
}
