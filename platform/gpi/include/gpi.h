// Drawing: presentation spaces over Cairo, in device pels with the origin at
// the lower left and y growing upward. Pel (x, y) is the pixel x columns
// from the left edge and y rows up from the bottom edge.
//
// Supported, and nothing else: text alignment; colour by colour index; line
// width; move; line; arc parameters and full arc (outline, fill, both);
// monochrome images; counted strings at a point and the box they fill;
// erase. Targets: image surfaces (PNG), SVG files, and caller-owned Cairo
// contexts (gpi_cairo.h, for windows).
//
// Every call checks its handle: 0, or anything but a live presentation
// space's handle (an ended one's among them), gets kFalse or GPI_ERROR and
// changes nothing.
#pragma once
#include "pmtypes.h"

// ---- Colour indices --------------------------------------------------------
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

// ---- Text alignment --------------------------------------------------------
inline constexpr LONG TA_LEFT = 1;
inline constexpr LONG TA_CENTER = 2;
inline constexpr LONG TA_RIGHT = 3;
inline constexpr LONG TA_BOTTOM = 1;
inline constexpr LONG TA_HALF = 2;
inline constexpr LONG TA_TOP = 3;
inline constexpr LONG TA_BASE = 4;

// ---- Line widths (FIXED) ---------------------------------------------------
inline constexpr FIXED LINEWIDTH_DEFAULT = 0;
inline constexpr FIXED LINEWIDTH_NORMAL = MAKEFIXED(1, 0);
inline constexpr FIXED LINEWIDTH_THICK = MAKEFIXED(2, 0);

// ---- Full-arc drawing modes -------------------------------------------------
inline constexpr LONG DRO_FILL = 1;
inline constexpr LONG DRO_OUTLINE = 2;
inline constexpr LONG DRO_OUTLINEFILL = 3;

// ---- Image formats -----------------------------------------------------------
inline constexpr LONG IMGF_MONO = 0; // 1 bit per pel, rows top to bottom, MSB left

// ---- Results of the LONG-valued calls ----------------------------------------
inline constexpr LONG GPI_ERROR = 0;
inline constexpr LONG GPI_OK = 1;

// Arc parameters: a full arc is the unit circle mapped by
// (x, y) -> (P x + R y, S x + Q y) around the current position (pels).
struct ARCPARAMS {
  LONG lP, lQ, lR, lS;
};

// Returned by GpiColorRgb for an unknown index.
inline constexpr ULONG GPI_NO_RGB = 0xFFFFFFFFu;

// Colour of an index as 0xRRGGBB; CLR_BACKGROUND is the system window colour.
ULONG GpiColorRgb(LONG index);

// Text alignment, horizontal (TA_LEFT, TA_CENTER, TA_RIGHT) and vertical
// (TA_BOTTOM, TA_HALF, TA_TOP, TA_BASE); a new presentation space has
// TA_LEFT, TA_BASE. Setting an unknown value gives kFalse and changes nothing.
BOOL GpiQueryTextAlignment(HPS hps, LONG *horiz, LONG *vert);
BOOL GpiSetTextAlignment(HPS hps, LONG horiz, LONG vert);
// Current drawing colour by colour index (a new presentation space has
// CLR_BLACK); an unknown index gives kFalse.
BOOL GpiSetColor(HPS hps, LONG color);
// Line width, FIXED: 0 (LINEWIDTH_DEFAULT) and 1.0 draw 1 pel wide, 2.0
// draws 2 pels wide; a negative width gives kFalse.
BOOL GpiSetLineWidth(HPS hps, FIXED width);
BOOL GpiMove(HPS hps, const POINTL *pt);
// Draws a line from the current position to pt (both end pels included) in
// the current colour and line width, and moves the current position to pt.
LONG GpiLine(HPS hps, const POINTL *pt);
// A new presentation space has P = Q = 1, R = S = 0.
BOOL GpiSetArcParams(HPS hps, const ARCPARAMS *arc);
// Draws the full arc of the arc parameters around the current position,
// scaled by multiplier (FIXED, >= 0): control DRO_OUTLINE strokes it in the
// current line width, DRO_FILL fills it, DRO_OUTLINEFILL does both, all in
// the current colour. The current position stays at the centre.
LONG GpiFullArc(HPS hps, LONG control, FIXED multiplier);
// Draws a width x height monochrome image (format IMGF_MONO) with its
// top-left pel at the current position: set bits take the current colour,
// clear bits leave the pixel alone. Rows are padded to whole bytes; length
// must cover them. The current position does not move. Where the device's
// resolution gives the image its own size (GpiImageDrawnSide), it is pixel
// exact; on a finer device it is drawn at the resolution's size, as smooth
// strokes traced through its set pels, about the centre where it stands at
// its own size.
LONG GpiImage(HPS hps, LONG format, const SIZEL *size, LONG length, const BYTE *data);
// The pels that GpiImage gives n pels of an image along an axis of
// pelsPerMetre: n x pelsPerMetre / 3780 rounded (its size beside a text of
// that resolution), and never fewer than n. Integer only.
inline LONG GpiImageDrawnSide(LONG n, LONG pelsPerMetre) {
  const LONG side = (n * pelsPerMetre + 1890) / 3780;
  return side > n ? side : n;
}
// Draws count bytes of text at pt with the current alignment, font and
// colour, and moves the current position to pt. The bytes are UTF-8, or
// Latin-1 when they are not valid UTF-8. The character cell (ascender above
// the baseline, descender below) is placed so that its chosen edge or its
// middle lies on pel row pt.y, and the string's left end, middle or right end
// on pel column pt.x.
LONG GpiCharStringAt(HPS hps, const POINTL *pt, LONG count, const char *text);
// The box that GpiCharStringAt would fill with count bytes of text at pel
// (0, 0) with the current alignment and font: the character cell (ascender
// to descender) over the string's advance, rounded outward to whole pels.
// Fills the first points (1 to TXTBOX_COUNT) of box: the top-left,
// bottom-left, top-right and bottom-right pels, then the advance as
// (width, 0). Add the drawing point to place the box there. kFalse for a
// bad handle or argument, or a font that cannot be found.
inline constexpr LONG TXTBOX_TOPLEFT = 0;
inline constexpr LONG TXTBOX_BOTTOMLEFT = 1;
inline constexpr LONG TXTBOX_TOPRIGHT = 2;
inline constexpr LONG TXTBOX_BOTTOMRIGHT = 3;
inline constexpr LONG TXTBOX_CONCAT = 4;
inline constexpr LONG TXTBOX_COUNT = 5;
BOOL GpiQueryTextBox(HPS hps, LONG count, const char *text, LONG points, POINTL *box);
// Fills the whole presentation space with the background, the system window
// colour (CLR_BACKGROUND).
BOOL GpiErase(HPS hps);

// ---- Our own: making and keeping presentation spaces -------------------------

// The font a new presentation space starts with.
inline constexpr const char *PS_DEFAULT_FONT = "10.Helvetica";
// The resolution taken when a device reports none: 3780 pels per metre
// (96 dpi).
inline constexpr LONG PS_DEFAULT_PELS_PER_METRE = 3780;

// A presentation space over an image surface of width x height pels (1 to
// 16384 each), with the device resolution in pels per metre (3780 = 96 dpi,
// > 0), erased; the font is PS_DEFAULT_FONT. 0 for an argument out of range.
HPS PsCreateImage(LONG width, LONG height, LONG pelsPerMetreX, LONG pelsPerMetreY);
// A presentation space that records into an SVG file of width x height
// pixels (one pel one SVG px), written on PsDestroy. Returns 0 when the
// file cannot be created or an argument is out of range.
HPS PsCreateSvg(const char *path, LONG width, LONG height, LONG pelsPerMetreX, LONG pelsPerMetreY);
// Writes the image of a presentation space as PNG; kTrue on success, kFalse
// for an SVG presentation space or when the file cannot be written. For a
// presentation space over a caller's Cairo context it writes the whole
// image surface that context draws on.
BOOL PsSavePng(HPS hps, const char *path);
// Ends a presentation space (an SVG one writes its file). Does nothing for
// an invalid handle. The handle is invalid afterwards.
void PsDestroy(HPS hps);
// Selects the font by its presentation-parameter name "size.Face": size in
// points (1 to 500), Face "Courier", "Courier Bold", "Helvetica",
// "Helvetica Bold", "Tms Rmn" or "Tms Rmn Bold", drawn with Liberation Mono,
// Liberation Sans and Liberation Serif at the device's resolution. kFalse for
// an unknown name or a font that fontconfig cannot find; the font is then
// unchanged.
BOOL PsSetFontName(HPS hps, const char *name);
// What a presentation space draws, told as it draws it, for tools and
// checks: each string's character cell (as GpiQueryTextBox gives it, at
// its point) and each image's ink (the pels its set bits cover at the size
// drawn), in pels with both corners included. text and count are the
// string's bytes (0 for an image), valid during the call only.
struct PsDrawnBox {
  enum Kind : int32_t { kText, kImage } kind;
  LONG x0, y0, x1, y1; // lower-left and upper-right pels
  const char *text;
  LONG count;
};
typedef void (*PsDrawnHook)(void *context, const PsDrawnBox *box);
// Calls hook(context, box) after every string and image drawn from now on;
// a null hook stops it. kFalse for an invalid handle.
BOOL PsSetDrawnHook(HPS hps, PsDrawnHook hook, void *context);
