// Colours: the classic palette by colour index, the current and background
// colours, erasing and filling.
//
// Supported: GpiColorRgb, GpiSetColor, PsSetBackColor, GpiErase, PsFillRect;
// indices 0 (background), 1 to 15, -1 (black), -2 (white) and -20 (system
// window colour).
#include "gpi_cairo.h"
#include "gpi_space.h"

using namespace gpi;

namespace {

// The system window colour: a very light grey, so that a window's face and
// pure white (CLR_WHITE) can be told apart.
constexpr ULONG kSystemWindowRgb = 0xF8F8F8;

// Classic 16-colour palette, row k = colour index k (0xRRGGBB). Row 0 is a
// placeholder: index 0 is the presentation space's background.
constexpr ULONG kPalette[] = {
    0x000000, // 0 CLR_BACKGROUND (not used)
    0x0000FF, // 1 CLR_BLUE
    0xFF0000, // 2 CLR_RED
    0xFF00FF, // 3 CLR_PINK
    0x00FF00, // 4 CLR_GREEN
    0x00FFFF, // 5 CLR_CYAN
    0xFFFF00, // 6 CLR_YELLOW
    0x000000, // 7 CLR_NEUTRAL (black on a display)
    0x808080, // 8 CLR_DARKGRAY
    0x000080, // 9 CLR_DARKBLUE
    0x800000, // 10 CLR_DARKRED
    0x800080, // 11 CLR_DARKPINK
    0x008000, // 12 CLR_DARKGREEN
    0x008080, // 13 CLR_DARKCYAN
    0x808000, // 14 CLR_BROWN
    0xCCCCCC, // 15 CLR_PALEGRAY
};
static_assert(sizeof kPalette / sizeof kPalette[0] == CLR_PALEGRAY + 1);

void SetSourceRgb(cairo_t *cr, ULONG rgb) {
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                       (rgb & 0xFF) / 255.0);
}

} // namespace

ULONG gpi::PaletteRgb(LONG index) {
  if (index >= CLR_BLUE && index <= CLR_PALEGRAY) return kPalette[index];
  switch (index) {
  case CLR_BLACK: return 0x000000;
  case CLR_WHITE: return 0xFFFFFF;
  case SYSCLR_WINDOW: return kSystemWindowRgb;
  default: return GPI_NO_RGB;
  }
}

ULONG GpiColorRgb(LONG index) {
  return index == CLR_BACKGROUND ? kSystemWindowRgb : PaletteRgb(index);
}

bool gpi::SetSourceColor(const PresentationSpace *ps, LONG index) {
  ULONG rgb = PaletteRgb(index == CLR_BACKGROUND ? ps->backColor : index);
  if (rgb == GPI_NO_RGB) return false;
  SetSourceRgb(ps->cr, rgb);
  return true;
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
  if (!ps || (color != CLR_BACKGROUND && PaletteRgb(color) == GPI_NO_RGB)) return kFalse;
  ps->color = color;
  return kTrue;
}

BOOL PsSetBackColor(HPS hps, LONG color) {
  PresentationSpace *ps = Ps(hps);
  if (!ps || PaletteRgb(color) == GPI_NO_RGB) return kFalse;
  ps->backColor = color;
  return kTrue;
}

BOOL PsFillRect(HPS hps, const RECTL *rcl, LONG color) {
  PresentationSpace *ps = Ps(hps);
  if (!ps || !rcl) return kFalse;
  bool ok;
  {
    DrawScope scope(ps);
    ok = SetSourceColor(ps, color);
    if (ok && rcl->xRight > rcl->xLeft && rcl->yTop > rcl->yBottom) {
      AddPelRect(ps, rcl->xLeft, rcl->yBottom, rcl->xRight - 1, rcl->yTop - 1);
      cairo_set_antialias(ps->cr, CAIRO_ANTIALIAS_NONE);
      cairo_fill(ps->cr);
    }
  }
  return ok && CairoOk(ps) ? kTrue : kFalse;
}

BOOL GpiErase(HPS hps) {
  PresentationSpace *ps = Ps(hps);
  if (!ps) return kFalse;
  RECTL all{0, 0, ps->width, ps->height};
  return PsFillRect(hps, &all, CLR_BACKGROUND);
}
