// The wheel's drawing as recorded call by call: ring, axes, cusp labels,
// body symbols and hub, in device pels. Expected pels are worked by hand
// (millimetres x 3.78 at 96 dpi, rounded) or follow from the wheel's
// geometry: Midheaven up, Ascendant left, longitudes counterclockwise.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "angle_diff.h"
#include "gpi_recorder.h"
#include "rotula.h"
#include "wheel_routines.h"

namespace {

constexpr LONG kRes96[2] = {3780, 3780}; // 96 dpi
constexpr POINTL kCentre{400, 300};
constexpr POINTL kSymOrigin{392, 308}; // centre + (-8, +8)
constexpr LONG kR = 70;                // millimetres

LONG Arcsec(double degrees) { return static_cast<LONG>(std::lround(degrees * 3600.0)); }

struct Angles {
  double asc, mc, cusp[4];
};

// The Ascendant, Midheaven and cusps of the sample chart, with the bodies
// of J2000.0 (apparent longitudes of date from the Swiss Ephemeris).
constexpr Angles kSampleAngles{276.5, 211.2, {235, 256, 317, 359}};
constexpr double kJ2000Bodies[10] = {280.36892, 223.32375, 271.88928, 241.56579, 327.96330,
                                     25.25309,  40.39566,  314.80919, 303.19301, 251.45478};

ChartPositions Chart(const Angles &angles, const double bodies[10]) {
  ChartPositions chart;
  std::memset(&chart, 0, sizeof chart);
  chart.AscPos = Arcsec(angles.asc);
  chart.MCPos = Arcsec(angles.mc);
  for (int i = 0; i < 4; ++i) chart.CuspPos[i] = Arcsec(angles.cusp[i]);
  for (int i = 0; i < 10; ++i) chart.BodyPos[i] = Arcsec(bodies[i]);
  return chart;
}

ChartPositions SampleChart() { return Chart(kSampleAngles, kJ2000Bodies); }

BOOL Draw(const ChartPositions &chart, LONG R = kR, const LONG *res = kRes96,
          POINTL centre = kCentre) {
  ResetRecording();
  const BOOL result = UFAGPIHOUSEWHEEL(RecorderPs(), res, &centre, R, &chart);
  EXPECT_EQ(Recorded().foreignHandles, 0) << "calls with a handle not given";
  return result;
}

// Direction of p seen from c on the wheel, in degrees counterclockwise from
// straight up: where a longitude that far past the Midheaven is drawn.
double FromUp(POINTL p, POINTL c) {
  const double deg = std::atan2(double(c.x - p.x), double(p.y - c.y)) * 180.0 / M_PI;
  return deg < 0 ? deg + 360.0 : deg;
}


double Distance(POINTL p, POINTL c) { return std::hypot(double(p.x - c.x), double(p.y - c.y)); }

// Centre of a 16 x 16 symbol drawn with its top-left corner at p.
POINTL SymbolCentre(POINTL p) { return POINTL{p.x + 8, p.y - 8}; }

// ---- Ring and hub --------------------------------------------------------------

TEST(WheelDrawing, RingAndHubAreTrueCirclesInTheirColoursAndWidths) {
  const LONG resTall[2] = {3780, 7560};
  const struct {
    const LONG *res;
    LONG outerP, outerQ, innerP, innerQ, hubP, hubQ; // pels
  } rows[] = {
      // 70 mm = 264.6 pels, 56 mm = 211.68, hub 17 mm = 64.26
      {kRes96, 265, 265, 212, 212, 64, 64},
      // twice the pels per metre upward: 529.2, 423.36, 128.52
      {resTall, 265, 529, 212, 423, 64, 129},
  };
  for (const auto &row : rows) {
    Draw(SampleChart(), kR, row.res);
    const auto arcs = RecordedOfKind(RecordedOp::kArc);
    ASSERT_EQ(arcs.size(), 4u);
    const struct { LONG p, q, color, control; FIXED width; } wanted[] = {
        {row.outerP, row.outerQ, CLR_DARKBLUE, DRO_OUTLINE, LINEWIDTH_THICK},
        {row.innerP, row.innerQ, CLR_DARKBLUE, DRO_OUTLINE, LINEWIDTH_THICK},
        {row.hubP, row.hubQ, CLR_BACKGROUND, DRO_OUTLINEFILL, LINEWIDTH_NORMAL},
        {row.hubP, row.hubQ, CLR_DARKBLUE, DRO_OUTLINE, LINEWIDTH_THICK},
    };
    for (size_t i = 0; i < 4; ++i) {
      SCOPED_TRACE("arc " + std::to_string(i) + " at vertical resolution " +
                   std::to_string(row.res[1]));
      EXPECT_EQ(arcs[i].from.x, kCentre.x);
      EXPECT_EQ(arcs[i].from.y, kCentre.y);
      EXPECT_EQ(arcs[i].arc.lP, wanted[i].p) << "semi-axis along x (pels)";
      EXPECT_EQ(arcs[i].arc.lQ, wanted[i].q) << "semi-axis along y (pels)";
      EXPECT_EQ(arcs[i].arc.lR, 0);
      EXPECT_EQ(arcs[i].arc.lS, 0);
      EXPECT_EQ(arcs[i].color, wanted[i].color);
      EXPECT_EQ(arcs[i].arcControl, wanted[i].control);
      EXPECT_EQ(arcs[i].lineWidth, wanted[i].width);
      EXPECT_EQ(arcs[i].multiplier, MAKEFIXED(1, 0));
    }
    // The hub comes last, over the inner ends of the axes.
    EXPECT_EQ(Recorded().ops[Recorded().ops.size() - 3].kind, RecordedOp::kArc);
    EXPECT_EQ(Recorded().color, CLR_DARKBLUE) << "colour left behind";
    EXPECT_EQ(Recorded().lineWidth, LINEWIDTH_DEFAULT) << "line width left behind";
  }
}

// ---- Axes ---------------------------------------------------------------------

TEST(WheelDrawing, MidheavenAxisIsExactlyVerticalAcrossTheInnerCircle) {
  const LONG resMixed[2] = {3780, 4000};
  const struct { double mc; const LONG *res; LONG halfPels; } rows[] = {
      {211.2, kRes96, 212},  // 56 mm = 211.68 pels
      {0.0, kRes96, 212},
      {90.5, kRes96, 212},   // rounds the rotation up to 91 degrees
      {359.9997, kRes96, 212},
      {211.2, resMixed, 224}, // 56 mm at 4000 pels per metre
  };
  for (const auto &row : rows) {
    Angles angles = kSampleAngles;
    angles.mc = row.mc;
    Draw(Chart(angles, kJ2000Bodies), kR, row.res);
    const auto lines = RecordedOfKind(RecordedOp::kLine);
    ASSERT_EQ(lines.size(), 6u) << "Midheaven, Ascendant and four house axes";
    const RecordedOp &mc = lines[0];
    SCOPED_TRACE("Midheaven " + std::to_string(row.mc));
    EXPECT_EQ(mc.color, CLR_RED);
    EXPECT_EQ(mc.lineWidth, LINEWIDTH_NORMAL);
    EXPECT_EQ(mc.from.x, kCentre.x);
    EXPECT_EQ(mc.to.x, kCentre.x);
    EXPECT_EQ(mc.from.y, kCentre.y + row.halfPels);
    EXPECT_EQ(mc.to.y, kCentre.y - row.halfPels);
  }
}

TEST(WheelDrawing, AscendantAxisIsRedAndPointsLeftAtItsLongitude) {
  const struct { double mc, asc; } rows[] = {
      {211.2, 276.5}, {0.0, 90.0}, {350.0, 80.0}, {300.0, 30.0}, {120.0, 240.0},
      {45.5, 100.25},
  };
  for (const auto &row : rows) {
    Angles angles = kSampleAngles;
    angles.mc = row.mc;
    angles.asc = row.asc;
    Draw(Chart(angles, kJ2000Bodies));
    const RecordedOp asc = RecordedOfKind(RecordedOp::kLine)[1];
    SCOPED_TRACE("Midheaven " + std::to_string(row.mc) + ", Ascendant " + std::to_string(row.asc));
    EXPECT_EQ(asc.color, CLR_RED);
    EXPECT_LT(asc.to.x, kCentre.x) << "the Ascendant end lies left of the centre";
    // A diameter through the centre: its ends mirror each other.
    EXPECT_EQ(asc.from.x + asc.to.x, 2 * kCentre.x);
    EXPECT_EQ(asc.from.y + asc.to.y, 2 * kCentre.y);
    // Drawn (Ascendant - Midheaven) counterclockwise from up; whole degrees
    // and whole millimetres at 56 mm allow about 2 degrees.
    const double wanted = std::fmod(row.asc - row.mc + 360.0, 360.0);
    const double got = FromUp(asc.to, kCentre);
    EXPECT_NEAR(AngleDiffDeg(got, wanted), 0.0, 2.0) << "wanted " << wanted << " deg, got " << got;
    EXPECT_NEAR(Distance(asc.to, kCentre), 211.68, 4.0) << "half axis (pels)";
  }
}

TEST(WheelDrawing, IntermediateAxesAreBlueAtTheirCusps) {
  Draw(SampleChart());
  const auto lines = RecordedOfKind(RecordedOp::kLine);
  ASSERT_EQ(lines.size(), 6u);
  for (int i = 0; i < 4; ++i) {
    const RecordedOp &axis = lines[2 + i];
    const double wanted = std::fmod(kSampleAngles.cusp[i] - kSampleAngles.mc + 360.0, 360.0);
    const double got = FromUp(axis.to, kCentre);
    EXPECT_EQ(axis.color, CLR_BLUE) << "axis " << i;
    EXPECT_EQ(axis.lineWidth, LINEWIDTH_NORMAL) << "axis " << i;
    EXPECT_NEAR(AngleDiffDeg(got, wanted), 0.0, 2.0) << "axis " << i << ": wanted " << wanted
                                                  << " deg from up, got " << got;
    EXPECT_EQ(axis.from.x + axis.to.x, 2 * kCentre.x) << "axis " << i;
    EXPECT_EQ(axis.from.y + axis.to.y, 2 * kCentre.y) << "axis " << i;
  }
}

// ---- Cusp labels ------------------------------------------------------------------

// The sample chart's cusps in drawing order (houses 1, 10, 11, 12, 2, 3),
// with the signs of each cusp and of its opposite and its texts.
struct CuspLabels {
  LONG house;
  double longitude;
  int sign, oppositeSign;
  const char *degree, *minute;
  LONG degreeH, degreeV, minuteH, minuteV;
};
const CuspLabels kSampleLabels[] = {
    {1, 276.5, 9, 3, "6", "30", TA_CENTER, TA_BOTTOM, TA_CENTER, TA_TOP},  // Cp / Cn
    {10, 211.2, 7, 1, "1", "12", TA_RIGHT, TA_HALF, TA_LEFT, TA_HALF},     // Sc / Ta
    {11, 235, 7, 1, "25", "00", TA_RIGHT, TA_HALF, TA_LEFT, TA_HALF},      // Sc / Ta
    {12, 256, 8, 2, "16", "00", TA_CENTER, TA_BOTTOM, TA_CENTER, TA_TOP},  // Sg / Ge
    {2, 317, 10, 4, "17", "00", TA_CENTER, TA_BOTTOM, TA_CENTER, TA_TOP},  // Aq / Le
    {3, 359, 11, 5, "29", "00", TA_RIGHT, TA_HALF, TA_LEFT, TA_HALF},      // Pi / Vi
};

TEST(WheelDrawing, EachCuspShowsItsSignAndTheOppositeSignMirroredOnTheRing) {
  Draw(SampleChart());
  const auto images = RecordedOfKind(RecordedOp::kImage);
  ASSERT_EQ(images.size(), 22u) << "twelve signs and ten bodies";
  for (size_t k = 0; k < 6; ++k) {
    const CuspLabels &cusp = kSampleLabels[k];
    SCOPED_TRACE("house " + std::to_string(cusp.house));
    const RecordedOp &own = images[2 * k];
    const RecordedOp &opposite = images[2 * k + 1];
    EXPECT_EQ(own.image, rotula::SignGlyph[cusp.sign].data());
    EXPECT_EQ(opposite.image, rotula::SignGlyph[cusp.oppositeSign].data());
    EXPECT_EQ(own.color, CLR_BLACK);
    EXPECT_EQ(own.imageSize.cx, 16);
    EXPECT_EQ(own.imageSize.cy, 16);
    EXPECT_EQ(own.imageLength, 32);
    // Centred on the ring's centre line, 63 mm = 238 pels, at the cusp.
    EXPECT_EQ(own.from.x + opposite.from.x, 2 * kSymOrigin.x);
    EXPECT_EQ(own.from.y + opposite.from.y, 2 * kSymOrigin.y);
    EXPECT_NEAR(Distance(SymbolCentre(own.from), kCentre), 238.14, 4.0);
    const double wanted = std::fmod(cusp.longitude - kSampleAngles.mc + 360.0, 360.0);
    EXPECT_NEAR(AngleDiffDeg(FromUp(SymbolCentre(own.from), kCentre), wanted), 0.0, 1.5);
  }
}

TEST(WheelDrawing, CuspTextsFlankTheCuspLineFourDegreesEitherSide) {
  Draw(SampleChart());
  const auto texts = RecordedOfKind(RecordedOp::kText);
  ASSERT_EQ(texts.size(), 24u) << "degree and minute at six cusps and their opposites";
  for (size_t k = 0; k < 6; ++k) {
    const CuspLabels &cusp = kSampleLabels[k];
    SCOPED_TRACE("house " + std::to_string(cusp.house));
    // Drawn as: degree at the opposite cusp, degree at the cusp, minute at
    // the opposite cusp, minute at the cusp.
    const RecordedOp &degOpp = texts[4 * k], &degOwn = texts[4 * k + 1];
    const RecordedOp &minOpp = texts[4 * k + 2], &minOwn = texts[4 * k + 3];
    for (const RecordedOp *t : {&degOpp, &degOwn}) {
      EXPECT_EQ(t->text, cusp.degree);
      EXPECT_EQ(t->alignH, cusp.degreeH);
      EXPECT_EQ(t->alignV, cusp.degreeV);
    }
    for (const RecordedOp *t : {&minOpp, &minOwn}) {
      EXPECT_EQ(t->text, cusp.minute);
      EXPECT_EQ(t->alignH, cusp.minuteH);
      EXPECT_EQ(t->alignV, cusp.minuteV);
    }
    for (const RecordedOp &t : {degOpp, degOwn, minOpp, minOwn}) {
      EXPECT_EQ(t.color, CLR_BLACK);
      EXPECT_NEAR(Distance(t.to, kCentre), 238.14, 4.0) << "on the ring's centre line (pels)";
    }
    // Cusp n and its opposite: degree and minute 4 degrees either side of
    // the cusp line (whole millimetres at 63 mm allow about 1 degree), and
    // each pair mirrored across the axis, not through the centre.
    const double own = std::fmod(cusp.longitude - kSampleAngles.mc + 360.0, 360.0);
    const double opp = own + 180.0;
    const double side = (cusp.house == 10 || cusp.house == 11) ? 1.0 : -1.0;
    EXPECT_NEAR(AngleDiffDeg(FromUp(degOwn.to, kCentre), own), side * 4.0, 1.5);
    EXPECT_NEAR(AngleDiffDeg(FromUp(minOwn.to, kCentre), own), -side * 4.0, 1.5);
    EXPECT_NEAR(AngleDiffDeg(FromUp(degOpp.to, kCentre), opp), -side * 4.0, 1.5);
    EXPECT_NEAR(AngleDiffDeg(FromUp(minOpp.to, kCentre), opp), side * 4.0, 1.5);
  }
}

TEST(WheelDrawing, CardinalCuspTextsReadDegreeBeforeMinute) {
  // Midheaven up, Ascendant left: at top and bottom the degree stands left
  // of the minute; at left and right it stands above it.
  const Angles angles{90.0, 0.0, {30, 60, 120, 150}};
  Draw(Chart(angles, kJ2000Bodies));
  const auto texts = RecordedOfKind(RecordedOp::kText);
  ASSERT_EQ(texts.size(), 24u);
  // House 1 first: [0] degree at the Descendant, [1] at the Ascendant,
  // [2] minute at the Descendant, [3] at the Ascendant.
  EXPECT_LT(texts[1].to.x, kCentre.x);
  EXPECT_GT(texts[0].to.x, kCentre.x);
  EXPECT_GT(texts[1].to.y, texts[3].to.y) << "Ascendant: degree above minute";
  EXPECT_GT(texts[0].to.y, texts[2].to.y) << "Descendant: degree above minute";
  // House 10 next: [5] degree at the Midheaven, [4] at the Imum Coeli.
  EXPECT_GT(texts[5].to.y, kCentre.y);
  EXPECT_LT(texts[4].to.y, kCentre.y);
  EXPECT_LT(texts[5].to.x, texts[7].to.x) << "Midheaven: degree left of minute";
  EXPECT_LT(texts[4].to.x, texts[6].to.x) << "Imum Coeli: degree left of minute";
  EXPECT_LT(texts[5].to.x, kCentre.x);
  EXPECT_GT(texts[7].to.x, kCentre.x);
}

TEST(WheelDrawing, CuspTextsAtTheEdgesOfASign) {
  const struct { double cusp11; const char *degree, *minute; } rows[] = {
      {240.0, "0", "00"},                 // 0 Sagittarius
      {239.0 + 59.0 / 60, "29", "59"},    // 29 Scorpio 59
      {239.0 + 3599.0 / 3600, "29", "59"}, // seconds are dropped, not rounded
      {5.0 + 7.0 / 60, "5", "07"},
  };
  for (const auto &row : rows) {
    Angles angles = kSampleAngles;
    angles.cusp[0] = row.cusp11;
    Draw(Chart(angles, kJ2000Bodies));
    const auto texts = RecordedOfKind(RecordedOp::kText);
    ASSERT_EQ(texts.size(), 24u);
    // House 11 is the third cusp drawn.
    for (int t = 8; t < 10; ++t) EXPECT_EQ(texts[t].text, row.degree) << row.cusp11;
    for (int t = 10; t < 12; ++t) EXPECT_EQ(texts[t].text, row.minute) << row.cusp11;
  }
}

// ---- Rotation and body symbols ---------------------------------------------------

TEST(WheelDrawing, HalfDegreeMidheavenTurnsABodyOneDegreeClockwiseOfUp) {
  double bodies[10];
  for (int i = 0; i < 10; ++i) bodies[i] = 150.0 + 20.0 * i;
  bodies[0] = 90.0;
  const Angles angles{180.0, 90.5, {120, 150, 210, 240}}; // Midheaven 90 30'
  Draw(Chart(angles, bodies));
  const auto images = RecordedOfKind(RecordedOp::kImage);
  ASSERT_EQ(images.size(), 22u);
  // Screen angle 269 at 49 mm: 1 mm right (-0.86 rounds to -1, 4 pels) and
  // 49 mm up (185 pels) of the symbol origin.
  EXPECT_EQ(images[12].from.x, kSymOrigin.x + 4);
  EXPECT_EQ(images[12].from.y, kSymOrigin.y + 185);
  const RecordedOp mc = RecordedOfKind(RecordedOp::kLine)[0];
  EXPECT_EQ(mc.from.x, kCentre.x);
  EXPECT_EQ(mc.to.x, kCentre.x);
}

TEST(WheelDrawing, BodiesInOneDegreeStackInwardByOneSymbolWidth) {
  // With the Midheaven at 0, a body at 90 degrees lies straight left of the
  // centre, so each radius shows as a horizontal distance in pels. At 96
  // dpi the symbols' ink does not meet one step g = 4 mm apart, so they stay
  // where the plain rule puts them.
  double bodies[10];
  for (int i = 0; i < 10; ++i) bodies[i] = 150.0 + 22.0 * i;
  bodies[0] = 90.0;
  bodies[3] = 90.3; // Venus, Jupiter and Sun in one degree
  bodies[5] = 90.9;
  const Angles angles{120.0, 0.0, {30, 60, 150, 170}};
  Draw(Chart(angles, bodies), kR, kRes96);
  const auto images = RecordedOfKind(RecordedOp::kImage);
  ASSERT_EQ(images.size(), 22u);
  const POINTL sun = images[12].from, venus = images[15].from, jupiter = images[17].from;
  EXPECT_EQ(kSymOrigin.x - sun.x, 185); // 49, 45, 41 mm at 3.78 pels per mm
  EXPECT_EQ(kSymOrigin.x - venus.x, 170);
  EXPECT_EQ(kSymOrigin.x - jupiter.x, 155);
  for (const POINTL &p : {sun, venus, jupiter}) EXPECT_EQ(p.y, kSymOrigin.y);
}

TEST(WheelDrawing, NoBodySymbolInsideRadiusTwenty) {
  double bodies[10];
  for (int i = 0; i < 10; ++i) bodies[i] = 90.0 + 0.08 * i; // all in one degree
  const Angles angles{120.0, 0.0, {30, 60, 150, 170}};
  for (LONG R : {70, 40}) {
    Draw(Chart(angles, bodies), R);
    const auto images = RecordedOfKind(RecordedOp::kImage);
    ASSERT_EQ(images.size(), 22u);
    // 20 mm = 75.6 pels, less whole millimetres of rounding each way (0.7 mm)
    for (int i = 12; i < 22; ++i)
      EXPECT_GE(Distance(SymbolCentre(images[i].from), kCentre), 72.9)
          << "R " << R << ": body " << i - 12;
  }
}

TEST(WheelDrawing, BodySymbolsInBodyOrderInBlackAtTheirLongitudes) {
  Draw(SampleChart());
  const auto images = RecordedOfKind(RecordedOp::kImage);
  ASSERT_EQ(images.size(), 22u);
  for (int i = 0; i < 10; ++i) {
    const RecordedOp &body = images[12 + i];
    EXPECT_EQ(body.image, rotula::BodyGlyph[i].data()) << "body " << i;
    EXPECT_EQ(body.color, CLR_BLACK) << "body " << i;
    // No two of the J2000.0 bodies are close enough to be moved: all on the
    // first body ring, 49 mm = 185 pels.
    const POINTL c = SymbolCentre(body.from);
    EXPECT_NEAR(Distance(c, kCentre), 185.22, 4.0) << "body " << i;
    const double wanted = std::fmod(kJ2000Bodies[i] - kSampleAngles.mc + 360.0, 360.0);
    EXPECT_NEAR(AngleDiffDeg(FromUp(c, kCentre), wanted), 0.0, 2.0) << "body " << i;
  }
  // The body symbols follow every sign and text and precede the hub.
  const auto &ops = Recorded().ops;
  size_t lastImage = 0, firstHub = 0;
  for (size_t k = 0; k < ops.size(); ++k) {
    if (ops[k].kind == RecordedOp::kImage) lastImage = k;
    if (ops[k].kind == RecordedOp::kArc && firstHub == 0 && k > 2) firstHub = k;
  }
  EXPECT_LT(lastImage, firstHub);
}

// ---- The record and the presentation space -----------------------------------------

TEST(WheelDrawing, ReservedBytesDoNotChangeTheDrawing) {
  ChartPositions clean = SampleChart();
  Draw(clean);
  const std::vector<RecordedOp> wanted = Recorded().ops;

  ChartPositions dirty = clean;
  std::memset(dirty.Reserved0, 0xA5, sizeof dirty.Reserved0);
  std::memset(dirty.Reserved1, 0xFF, sizeof dirty.Reserved1);
  std::memset(dirty.Reserved2, 0x5A, sizeof dirty.Reserved2);
  std::memset(dirty.Reserved3, 0x80, sizeof dirty.Reserved3);
  Draw(dirty);
  const std::vector<RecordedOp> &got = Recorded().ops;
  ASSERT_EQ(got.size(), wanted.size());
  for (size_t k = 0; k < got.size(); ++k) {
    EXPECT_EQ(got[k].kind, wanted[k].kind) << "op " << k;
    EXPECT_EQ(got[k].from.x, wanted[k].from.x) << "op " << k;
    EXPECT_EQ(got[k].from.y, wanted[k].from.y) << "op " << k;
    EXPECT_EQ(got[k].to.x, wanted[k].to.x) << "op " << k;
    EXPECT_EQ(got[k].to.y, wanted[k].to.y) << "op " << k;
    EXPECT_EQ(got[k].image, wanted[k].image) << "op " << k;
    EXPECT_EQ(got[k].text, wanted[k].text) << "op " << k;
  }
}

TEST(WheelDrawing, TextAlignmentIsRestoredAndThatFlagReturned) {
  for (BOOL flag : {kTrue, kFalse}) {
    ResetRecording();
    Recorded().alignH = TA_RIGHT;
    Recorded().alignV = TA_BASE;
    Recorded().setAlignmentResult = flag;
    const ChartPositions chart = SampleChart();
    const BOOL got = UFAGPIHOUSEWHEEL(RecorderPs(), kRes96, &kCentre, kR, &chart);
    EXPECT_EQ(got, flag);
    const RecordedOp &last = Recorded().ops.back();
    EXPECT_EQ(last.kind, RecordedOp::kSetAlignment) << "restoring is the last call";
    EXPECT_EQ(Recorded().alignH, TA_RIGHT);
    EXPECT_EQ(Recorded().alignV, TA_BASE);
  }
}

TEST(WheelDrawing, LongitudesOutsideTheCircleDrawAsTheirReducedValues) {
  const ChartPositions inRange = SampleChart();
  Draw(inRange);
  const std::vector<RecordedOp> wanted = Recorded().ops;
  ChartPositions outside = inRange;
  outside.AscPos -= 1296000;
  outside.MCPos += 1296000;
  outside.CuspPos[2] -= 2 * 1296000;
  outside.BodyPos[4] += 1296000;
  Draw(outside);
  const std::vector<RecordedOp> &got = Recorded().ops;
  ASSERT_EQ(got.size(), wanted.size());
  for (size_t k = 0; k < got.size(); ++k) {
    EXPECT_EQ(got[k].from.x, wanted[k].from.x) << "op " << k;
    EXPECT_EQ(got[k].from.y, wanted[k].from.y) << "op " << k;
    EXPECT_EQ(got[k].image, wanted[k].image) << "op " << k;
    EXPECT_EQ(got[k].text, wanted[k].text) << "op " << k;
  }
}

} // namespace
