// Drawing: presentation spaces over Cairo, in device pels with the origin at
// the lower left and y growing upward (pel (x, y) is x columns from the left
// edge, y rows up from the bottom edge). Targets: image surfaces (PNG), SVG
// files, and caller-owned Cairo contexts (gpi_cairo.h, for windows).
//
// Every call checks its handle: 0, or anything but a live presentation
// space's handle (an ended one's among them), gets kFalse or GPI_ERROR and
// changes nothing.
#pragma once
#include "pmtypes.h"

// Colour indices: 1 to 15 the classic 16-colour palette.
inline constexpr LONG CLR_BACKGROUND = 0; // the background: the system window colour
inline constexpr LONG CLR_BLUE = 1;
inline constexpr LONG CLR_RED = 2;
inline constexpr LONG CLR_PINK = 3;
inline constexpr LONG CLR_GREEN = 4;
inline constexpr LONG CLR_CYAN = 5;
inline constexpr LONG CLR_YELLOW = 6;
inline constexpr LONG CLR_NEUTRAL = 7;
inline constexpr LONG CLR_DARKGRAY = 8;
inline constexpr LONG CLR_DARKBLUE = 9;
inline constexpr LONG CLR_DARKRED = 10;
inline constexpr LONG CLR_DARKPINK = 11;
inline constexpr LONG CLR_DARKGREEN = 12;
inline constexpr LONG CLR_DARKCYAN = 13;
inline constexpr LONG CLR_BROWN = 14;
inline constexpr LONG CLR_PALEGRAY = 15;
inline constexpr LONG CLR_BLACK = -1;
inline constexpr LONG CLR_WHITE = -2;
inline constexpr LONG SYSCLR_WINDOW = -20; // the system window colour

inline constexpr LONG TA_LEFT = 1, TA_CENTER = 2, TA_RIGHT = 3;
inline constexpr LONG TA_BOTTOM = 1, TA_HALF = 2, TA_TOP = 3, TA_BASE = 4;

// Line widths: default and normal draw 1 pel wide, thick 2.
inline constexpr FIXED LINEWIDTH_DEFAULT = 0;
inline constexpr FIXED LINEWIDTH_NORMAL = MAKEFIXED(1, 0);
inline constexpr FIXED LINEWIDTH_THICK = MAKEFIXED(2, 0);

inline constexpr LONG DRO_OUTLINE = 2, DRO_OUTLINEFILL = 3; // full arcs

inline constexpr LONG IMGF_MONO = 0; // 1 bit per pel, rows top to bottom, MSB left

inline constexpr LONG GPI_ERROR = 0, GPI_OK = 1;

// A full arc is the unit circle mapped by (x, y) -> (P x + R y, S x + Q y)
// around the current position (pels).
struct ARCPARAMS {
  LONG lP, lQ, lR, lS;
};

// Colour of an index as 0xRRGGBB, GPI_NO_RGB for an unknown index.
inline constexpr ULONG GPI_NO_RGB = 0xFFFFFFFFu;
ULONG GpiColorRgb(LONG index);

// A new presentation space has alignment TA_LEFT, TA_BASE; colour
// CLR_BLACK; line width LINEWIDTH_DEFAULT; arc parameters (1, 1, 0, 0);
// position (0, 0); font PS_DEFAULT_FONT. An unknown value is refused.
BOOL GpiQueryTextAlignment(HPS hps, LONG *horiz, LONG *vert);
BOOL GpiSetTextAlignment(HPS hps, LONG horiz, LONG vert);
BOOL GpiSetColor(HPS hps, LONG color);
BOOL GpiSetLineWidth(HPS hps, FIXED width); // >= 0
BOOL GpiMove(HPS hps, const POINTL *pt);
// A line from the current position to pt, both end pels included; pt
// becomes the current position.
LONG GpiLine(HPS hps, const POINTL *pt);
BOOL GpiSetArcParams(HPS hps, const ARCPARAMS *arc);
// The full arc of the arc parameters around the current position, scaled
// by multiplier (>= 0): DRO_OUTLINE strokes it, DRO_OUTLINEFILL fills and
// strokes it.
LONG GpiFullArc(HPS hps, LONG control, FIXED multiplier);
// A width x height IMGF_MONO image with its top-left pel at the current
// position: set bits take the current colour, clear bits leave the pixel.
// Rows are padded to whole bytes, which length must cover. At the size
// GpiImageDrawnSide gives it on a finer device it is drawn as smooth
// strokes through its set pels, about the centre where it stands at its
// own size; at its own size pixel exact.
LONG GpiImage(HPS hps, LONG format, const SIZEL *size, LONG length, const BYTE *data);
// The pels GpiImage gives n pels of an image along an axis of
// pelsPerMetre: n x pelsPerMetre / 3780 rounded, and never fewer than n.
inline LONG GpiImageDrawnSide(LONG n, LONG pelsPerMetre) {
  const LONG side = (n * pelsPerMetre + 1890) / 3780;
  return side > n ? side : n;
}
// Draws count bytes of text (UTF-8, or Latin-1 when they are not valid
// UTF-8) at pt in the current alignment, font and colour; pt becomes the
// current position. The character cell's chosen edge (or middle, or
// baseline) lies on pel row pt.y, the string's chosen end (or middle) on
// pel column pt.x.
LONG GpiCharStringAt(HPS hps, const POINTL *pt, LONG count, const char *text);
// The box GpiCharStringAt would fill at pel (0, 0): the character cell over
// the string's advance, rounded outward to whole pels. Fills the first
// points (1 to TXTBOX_COUNT) of box with the top-left, bottom-left,
// top-right and bottom-right pels, then the advance as (width, 0).
inline constexpr LONG TXTBOX_TOPLEFT = 0, TXTBOX_BOTTOMLEFT = 1, TXTBOX_TOPRIGHT = 2;
inline constexpr LONG TXTBOX_BOTTOMRIGHT = 3, TXTBOX_CONCAT = 4, TXTBOX_COUNT = 5;
BOOL GpiQueryTextBox(HPS hps, LONG count, const char *text, LONG points, POINTL *box);
// Fills the whole presentation space with the background.
BOOL GpiErase(HPS hps);

// ---- Our own: making and keeping presentation spaces ----
inline constexpr const char *PS_DEFAULT_FONT = "10.Helvetica";
// The resolution taken when a device reports none (96 dpi).
inline constexpr LONG PS_DEFAULT_PELS_PER_METRE = 3780;

// A presentation space over an image surface of width x height pels (1 to
// 16384 each) at a resolution in pels per metre (> 0), erased; 0 for an
// argument out of range.
HPS PsCreateImage(LONG width, LONG height, LONG pelsPerMetreX, LONG pelsPerMetreY);
// The same recording into an SVG file (one pel one SVG px), written on
// PsDestroy; 0 also when the file cannot be created.
HPS PsCreateSvg(const char *path, LONG width, LONG height, LONG pelsPerMetreX, LONG pelsPerMetreY);
// Writes the image surface a presentation space draws on as PNG; kFalse for
// an SVG one or when the file cannot be written.
BOOL PsSavePng(HPS hps, const char *path);
// Ends a presentation space; its handle is invalid afterwards.
void PsDestroy(HPS hps);
// Selects the font "size.Face": 1 to 500 points of "Courier", "Courier
// Bold", "Helvetica", "Helvetica Bold" or "Tms Rmn", drawn with Liberation
// Mono, Sans and Serif at the device's resolution. kFalse, the font
// unchanged, for an unknown name or a font fontconfig cannot find.
BOOL PsSetFontName(HPS hps, const char *name);
// What a presentation space draws, for tools and checks: each string's
// character cell (GpiQueryTextBox's, at its point) and each image's ink at
// the size drawn, in pels with both corners included. text and count are
// the string's bytes (0 for an image), valid during the call only.
struct PsDrawnBox {
  enum Kind : int32_t { kText, kImage } kind;
  LONG x0, y0, x1, y1; // lower-left and upper-right pels
  const char *text;
  LONG count;
};
typedef void (*PsDrawnHook)(void *context, const PsDrawnBox *box);
// Calls hook(context, box) after every string and image drawn from now on;
// a null hook stops it.
BOOL PsSetDrawnHook(HPS hps, PsDrawnHook hook, void *context);
