// Drawing: presentation spaces over Cairo, in device pels with the origin at
// the lower left and y growing upward.
//
// Supported, and nothing else: text alignment (query, set); colour by colour
// index; line width; move; line; arc parameters and full arc (outline, fill,
// both) with multiplier 1.0; 16 x 16 monochrome images; counted strings at a
// point; erase to the background colour.
#pragma once
#include "pmtypes.h"

// ---- Colour indices --------------------------------------------------------
inline constexpr LONG CLR_BACKGROUND = 0; // the presentation space's background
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

struct ARCPARAMS { LONG lP, lQ, lR, lS; };

// Colour of an index as 0xRRGGBB (for tests and backends).
ULONG GpiColorRgb(LONG index);

BOOL GpiQueryTextAlignment(HPS hps, LONG *horiz, LONG *vert);
BOOL GpiSetTextAlignment(HPS hps, LONG horiz, LONG vert);
BOOL GpiSetColor(HPS hps, LONG color);
BOOL GpiSetLineWidth(HPS hps, FIXED width);
BOOL GpiMove(HPS hps, const POINTL *pt);
LONG GpiLine(HPS hps, const POINTL *pt);
BOOL GpiSetArcParams(HPS hps, const ARCPARAMS *arc);
LONG GpiFullArc(HPS hps, LONG control, FIXED multiplier);
// Draws a width x height monochrome image with its top-left corner at the
// current position: set bits take the current colour, clear bits leave the
// pixel alone. Rows are padded to whole bytes.
LONG GpiImage(HPS hps, LONG format, const SIZEL *size, LONG length, const BYTE *data);
LONG GpiCharStringAt(HPS hps, const POINTL *pt, LONG count, const char *text);
BOOL GpiErase(HPS hps);

// ---- Our own: making and keeping presentation spaces -------------------------

// A presentation space over an image surface of width x height pels, with
// the device resolution in pels per metre (3780 = 96 dpi).
HPS PsCreateImage(LONG width, LONG height, LONG pelsPerMetreX, LONG pelsPerMetreY);
// A presentation space that records into an SVG file, written on PsDestroy.
HPS PsCreateSvg(const char *path, LONG width, LONG height, LONG pelsPerMetreX,
                LONG pelsPerMetreY);
// Writes the image of a presentation space as PNG; kTrue on success.
BOOL PsSavePng(HPS hps, const char *path);
void PsDestroy(HPS hps);
// Selects the font by its presentation-parameter name ("10.Courier Bold",
// "10.Helvetica", "12.Tms Rmn", "10.Tms Rmn"); kFalse for an unknown name.
BOOL PsSetFontName(HPS hps, const char *name);
// Sets the colour that CLR_BACKGROUND and GpiErase use (a colour index).
BOOL PsSetBackColor(HPS hps, LONG color);
// Pixel of an image presentation space as 0xRRGGBB, in our coordinates
// (y up); for tests.
ULONG PsQueryPel(HPS hps, LONG x, LONG y);
