// The house wheel's internal routines: integer trigonometry, millimetre to
// pel conversion, the wheel's rotation and its drawing steps. All integer
// arithmetic. Hidden inside librotula.so; declared here for its tests.
#pragma once
#include <array>

#include "gpi.h"
#include "pmtypes.h"

namespace rotula {

// ---- Constants ---------------------------------------------------------------

inline constexpr LONG kArcSecCircle = 1296000;    // arc-seconds in a circle
inline constexpr LONG kArcSecHalfCircle = 648000; // arc-seconds in half a circle
inline constexpr LONG kArcSecDegree = 3600;       // arc-seconds in a degree
inline constexpr LONG kArcSecMinute = 60;         // arc-seconds in a minute of arc
inline constexpr LONG kDegreesPerRadian = 57;     // degrees per radian, truncated
inline constexpr LONG kSineScale = 10000;         // SineTable holds 10000 sin

// Radii of the wheel for an outer radius R (millimetres): R - kRingMid is the
// centre line of the zodiac ring, R - kRingInner its inner circle, which the
// axes cross from edge to edge, R - kBodyRing the first ring of body symbols.
inline constexpr LONG kRingMid = 7;         // millimetres
inline constexpr LONG kRingInner = 14;      // millimetres
inline constexpr LONG kBodyRing = 21;       // millimetres
inline constexpr LONG kMinBodyRadius = 20;  // millimetres
inline constexpr LONG kHubDivisor = 4;      // hub radius R / 4
inline constexpr LONG kLabelOffset = 4;     // degrees between a cusp line and its texts
inline constexpr LONG kGlyphSize = 16;      // symbol images are 16 x 16 pels
inline constexpr LONG kGlyphBytes = 32;     // two bytes a row, 16 rows
// Width of one symbol in millimetres is kGlyphWidthPelMm / (pels per metre).
inline constexpr LONG kGlyphWidthPelMm = 16000; // 16 pels x 1000 mm per metre

// ---- Integer trigonometry (trig.cpp) ---------------------------------------

// 10000 sin(k degrees) for k = 0 to 90, truncated toward zero, with entry
// 30 exactly 5000.
extern const SHORT SineTable[91];

// 10000 sin a from SineTable.
//   a  angle (whole degrees, any sign)
// Returns -10000 to 10000.
LONG ISin(SHORT a);
// r sin a, rounded half away from zero.
//   a  angle (whole degrees, any sign); r  length (any unit, |r| < 214748)
LONG ISinR(SHORT a, LONG r);
// r cos a, rounded half away from zero; sin of (90 - a) mod 360, the
// remainder taking the sign of the dividend.
LONG ICosR(SHORT a, LONG r);

// ---- Geometry (geometry.cpp) ---------------------------------------------------

// A length in millimetres as pels along x (resolution[0]) or along y
// (resolution[1]): v times pels per metre over 1000, rounded half away from
// zero.
//   v  length (millimetres, any sign); resolution  pels per metre
LONG MmToPelX(LONG v, const LONG resolution[2]);
LONG MmToPelY(LONG v, const LONG resolution[2]);

// The point origin + s (MmToPelX(ICosR(a, r)), MmToPelY(ISinR(a, r))):
// with s = -1, screen angle 0 lies left of the origin, 90 below, 180 right
// and 270 above.
//   origin  pels; a  screen angle (whole degrees); r  millimetres; s  +1 or -1
POINTL PolarPoint(const LONG resolution[2], const POINTL *origin, SHORT a,
                  LONG r, LONG s);

// Angular distance of two longitudes (arc-seconds, in [0, 1296000)).
// Returns 0 to 648000 arc-seconds.
LONG ArcSecSep(LONG a, LONG b);
// Length of the arc between two longitudes at radius r: the separation
// truncated to whole degrees, times r, over 57 (truncated).
//   a, b  arc-seconds; r  millimetres.  Returns millimetres.
LONG ArcLenAt(LONG a, LONG b, LONG r);

// The wheel's rotation reference: the Midheaven rounded to whole degrees.
//   mc  arc-seconds, [0, 1296000).  Returns 0 to 360 degrees.
LONG RotationRef(LONG mc);
// Screen angle of a longitude: (x / 3600 + 270 - m) mod 360, the remainder
// with the sign of the dividend, so -90 to 359; drawn with sign -1 the
// Midheaven points up and longitudes grow counterclockwise.
//   x  arc-seconds, [0, 1296000); m  RotationRef (degrees)
SHORT ScreenAngle(LONG x, LONG m);

// Radii of the body symbols: each starts at R - 21; each earlier body whose
// arc at the current radius is shorter than g pushes it to that body's
// radius minus g; none goes below 20.
//   bodyPos  ten longitudes (arc-seconds); R, g  millimetres
//   rad      out: ten radii (millimetres)
void SymbolRadii(const LONG bodyPos[10], LONG R, LONG g, LONG rad[10]);

// ---- Symbol images (glyphs.cpp) ---------------------------------------------

// A 16 x 16 monochrome image: two bytes a row, rows top to bottom, the most
// significant bit of the first byte the leftmost pel.
using Glyph = std::array<BYTE, kGlyphBytes>;
extern const std::array<Glyph, 10> BodyGlyph; // BodyIndex order
extern const std::array<Glyph, 12> SignGlyph; // Aries (0) to Pisces (11)

// ---- Drawing steps (wheel_draw.cpp) --------------------------------------------

// Draws the circle of radius r around centre: an ellipse of semi-axes
// MmToPelX(r) and MmToPelY(r), a true circle on the device.
//   r  millimetres; mode  DRO_OUTLINE or DRO_OUTLINEFILL
void DrawCircle(HPS hps, const LONG resolution[2], const POINTL *centre,
                LONG r, LONG mode);
// Draws the axis of a cusp: one diameter of the inner circle (R - 14)
// through the cusp and its opposite, in the current colour and width.
//   R  outer radius (millimetres); m  RotationRef; x  cusp (arc-seconds)
void DrawCuspAxis(HPS hps, const POINTL *centre, LONG R,
                  const LONG resolution[2], LONG m, LONG x);
// ---- Layout (layout.cpp) ------------------------------------------------------

// A rectangle of pels, both corners included: x0 <= x1, y0 <= y1.
struct PelBox { LONG x0, y0, x1, y1; };
// True when two boxes share a pel.
bool BoxesMeet(const PelBox &a, const PelBox &b);
// The pels a symbol's ink covers when it is drawn with its top-left corner
// at topLeft, at the size the device gives it (GpiImageDrawnSide).
PelBox GlyphBox(const Glyph &glyph, POINTL topLeft, const LONG resolution[2]);
// The pels a text fills drawn at p with the alignment given (the
// presentation space's current font); leaves that alignment set.
PelBox TextBox(HPS hps, POINTL p, LONG horiz, LONG vert, const char *text);

// The text alignments of a cusp's degree and minute, and the angle between
// the cusp line and each text (degrees, signed: +4 for houses 10 and 11,
// -4 for 1, 2, 3 and 12).
struct CuspLabelStyle { LONG degH, degV, minH, minV, offset; };
CuspLabelStyle CuspStyle(LONG n);
// A cusp's texts and signs: degree in its sign ("%d"), minute ("%02d"),
// the sign of the cusp [0] and of its opposite [1].
//   x  cusp (arc-seconds)
struct CuspLabelTexts { char degrees[8], minutes[8]; LONG sign[2]; };
CuspLabelTexts CuspTexts(LONG x);

// Where one side of a cusp label goes: turned by shift degrees along the
// ring (0 where nothing meets), its texts offset degrees from its sign
// (the style's offset, or further where they would meet the sign).
struct LabelSide { LONG shift, offset; };
// The points of one side: the sign's top-left corner, the degree's and the
// minute's drawing points.
struct CuspSidePoints { POINTL sign, degree, minute; };
//   side  0 the cusp itself (drawn with sign -1), 1 its opposite (+1)
CuspSidePoints CuspSideAt(const POINTL *centre, const POINTL *symOrigin, LONG R,
                          const LONG resolution[2], LONG m, LONG x, int side,
                          const LabelSide &place);
// Places the 12 label sides of six cusps (houses house[k] at cusp[k]) so
// that no two meet: each side that meets no other keeps the plain place;
// the others, in drawing order, turn to the nearest angle (up to 90 degrees
// either way) where they meet none placed before. Fills taken with the 36
// boxes (sign, degree, minute of each side, cusp by cusp, own then
// opposite).
void LayoutCuspLabels(HPS hps, const POINTL *centre, const POINTL *symOrigin, LONG R,
                      const LONG resolution[2], LONG m, const LONG house[6],
                      const LONG cusp[6], LabelSide place[6][2], PelBox taken[36]);

// Where a body symbol goes: screen angle (degrees), radius (millimetres),
// and whether a tick is to show its true longitude.
struct BodyPlace { SHORT angle; LONG radius; bool tick; };
// Places the ten body symbols: the plain rule (SymbolRadii at their own
// angles) for each symbol that meets no other and no taken box; each of the
// others, in body order, at the nearest place (along its ring, up to 90
// degrees either way, and inward to 20 mm) where it meets none placed
// before, with a tick when it moved along the ring by more than half its
// width.
//   g  the plain rule's step (millimetres)
void LayoutBodies(const LONG body[10], LONG R, LONG g, LONG m, const LONG resolution[2],
                  const POINTL *symOrigin, const PelBox *taken, int takenCount,
                  BodyPlace place[10]);

// Draws the sign symbols of cusp n and of its opposite on the ring's centre
// line, and their degree and minute texts either side of the cusp line, each
// side where place puts it (LayoutCuspLabels).
//   symOrigin  centre shifted by (-8, +8) pels, where a 16 x 16 symbol's
//              top-left corner goes to be centred on the centre
//   n          house number: 1, 2, 3, 10, 11 or 12
//   x          cusp (arc-seconds)
void DrawCuspLabels(HPS hps, const POINTL *centre, const POINTL *symOrigin,
                    LONG R, LONG n, const LONG resolution[2], LONG m, LONG x,
                    const LabelSide place[2]);

} // namespace rotula
