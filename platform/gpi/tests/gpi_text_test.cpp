// Fonts and strings: faces and sizes from the published metrics of the
// fonts they stand for, where drawn strings sit for each alignment, their
// colour, and the names refused.
//
// Figures used (per em): Courier advances every glyph 0.600 and Courier New
// has ascender 1705/2048 and descender 615/2048; Helvetica's digit zero
// advances 0.556 with its ink from 0.037 to 0.519 across and from -0.019 to
// 0.703 up (the Helvetica AFM), and Arial's ascender and descender are
// 1854/2048 and 434/2048; Times Roman's zero advances 0.500 and Times New
// Roman's ascender and descender are 1825/2048 and 443/2048. Liberation
// Mono, Sans and Serif keep these metrics by design.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "gpi.h"
#include "gpi_cairo.h"
#include "gpi_test_util.h"

using gpitest::InkBox;
using gpitest::k96Dpi;

namespace {

constexpr LONG k192Dpi = 7559; // pels per metre
// One em of a 10-point font at 96 dpi: 10 / 72 inch of 96 pels (pels).
constexpr double kEm10At96 = 10.0 * 96.0 / 72.0;

} // namespace

// Each face name draws its metric-compatible font at its point size and
// the resolution asked for, along each axis separately.
TEST(GpiText, FacesAndSizesFollowTheFontsMetrics) {
  struct Case {
    const char *font;
    LONG ppmX, ppmY;
    double em;                  // pels along x at this size and resolution
    double zeroAdvance;         // em
    double ascender, descender; // em
  };
  const double dpi96 = k96Dpi * 0.0254, dpi192 = k192Dpi * 0.0254;
  const Case cases[] = {
      {"10.Courier Bold", k96Dpi, k96Dpi, 10 * dpi96 / 72, 0.600, 1705 / 2048.0, 615 / 2048.0},
      {"10.Helvetica", k96Dpi, k96Dpi, 10 * dpi96 / 72, 0.556, 1854 / 2048.0, 434 / 2048.0},
      {"12.Tms Rmn", k96Dpi, k96Dpi, 12 * dpi96 / 72, 0.500, 1825 / 2048.0, 443 / 2048.0},
      {"10.Tms Rmn", k96Dpi, k96Dpi, 10 * dpi96 / 72, 0.500, 1825 / 2048.0, 443 / 2048.0},
      {"10.Helvetica", k192Dpi, k96Dpi, 10 * dpi192 / 72, 0.556, 1854 / 2048.0, 434 / 2048.0},
      {"10.Helvetica", k96Dpi, k192Dpi, 10 * dpi96 / 72, 0.556, 1854 / 2048.0, 434 / 2048.0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.font << " at " << c.ppmX << " x " << c.ppmY);
    const double emY = c.em * c.ppmY / c.ppmX;
    double width = 0, height = 0;
    ASSERT_EQ(PsQueryTextExtent(c.font, c.ppmX, c.ppmY, 10, "0000000000", &width, &height), kTrue);
    const double wantWidth = 10 * c.zeroAdvance * c.em;
    const double wantHeight = (c.ascender + c.descender) * emY;
    EXPECT_NEAR(width, wantWidth, 0.05)
        << "width of ten zeros (pels): wanted " << wantWidth << " got " << width;
    EXPECT_NEAR(height, wantHeight, 0.05)
        << "character height (pels): wanted " << wantHeight << " got " << height;
    PsFontMetrics m;
    ASSERT_EQ(PsQueryFontMetrics(c.font, c.ppmX, c.ppmY, &m), kTrue);
    EXPECT_NEAR(m.ascender, c.ascender * emY, 0.05);
    EXPECT_NEAR(m.descender, c.descender * emY, 0.05);
    EXPECT_NEAR(m.maxBaselineExt, wantHeight, 0.05);
  }
  // A monospaced face: the mean letter is every letter, 0.6 em.
  PsFontMetrics mono;
  ASSERT_EQ(PsQueryFontMetrics("10.Courier Bold", k96Dpi, k96Dpi, &mono), kTrue);
  EXPECT_NEAR(mono.aveCharWidth, 0.6 * kEm10At96, 0.01) << "pels";
  // Helvetica's letters a-z and A-Z advance 30339 / 1000 em in all (AFM).
  PsFontMetrics sans;
  ASSERT_EQ(PsQueryFontMetrics("10.Helvetica", k96Dpi, k96Dpi, &sans), kTrue);
  EXPECT_NEAR(sans.aveCharWidth, 30.339 / 52 * kEm10At96, 0.02) << "pels";
}

// A string's ink sits against the point as its alignment says: its left
// end, middle or right end on the point's column; its character cell's
// bottom, middle, top or its baseline on the point's row. Expected ink
// edges come from the zero's published box; the tolerance of a pel covers
// rasterisation and whole-pel placement.
TEST(GpiText, AlignmentPlacesTheStringAgainstThePoint) {
  struct Case {
    LONG horiz, vert;
    const char *name;
  };
  const Case cases[] = {
      {TA_LEFT, TA_BASE, "left, base"},     {TA_CENTER, TA_BASE, "centre, base"},
      {TA_RIGHT, TA_BASE, "right, base"},   {TA_LEFT, TA_BOTTOM, "left, bottom"},
      {TA_LEFT, TA_HALF, "left, half"},     {TA_RIGHT, TA_TOP, "right, top"},
      {TA_CENTER, TA_HALF, "centre, half"},
  };
  constexpr LONG kW = 200, kH = 80;
  const POINTL at{100, 40};
  const double em = kEm10At96;
  const double advance = 2 * 0.556 * em; // "00"
  const double ascender = 1854 / 2048.0 * em, descender = 434 / 2048.0 * em;
  // Pel k spans [k, k + 1) on either axis; pel (at.x, at.y) is the point.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    HPS hps = PsCreateImage(kW, kH, k96Dpi, k96Dpi);
    ASSERT_NE(hps, 0u);
    ASSERT_EQ(gpitest::Paper(hps, CLR_WHITE), kTrue);
    ASSERT_EQ(PsSetFontName(hps, "10.Helvetica"), kTrue);
    ASSERT_EQ(GpiSetTextAlignment(hps, c.horiz, c.vert), kTrue);
    ASSERT_EQ(GpiCharStringAt(hps, &at, 2, "00"), GPI_OK);

    double start = at.x; // TA_LEFT: from the point's left edge
    if (c.horiz == TA_CENTER) start = at.x + 0.5 - advance / 2;
    if (c.horiz == TA_RIGHT) start = at.x + 1 - advance;
    double base = at.y; // TA_BASE: standing on the point's row
    if (c.vert == TA_BOTTOM) base = at.y + descender;
    if (c.vert == TA_TOP) base = at.y + 1 - ascender;
    if (c.vert == TA_HALF) base = at.y + 0.5 - (ascender - descender) / 2;
    const double want[4] = {start + 0.037 * em, base - 0.019 * em, start + (0.556 + 0.519) * em,
                            base + 0.703 * em};
    const RECTL box = InkBox(hps, kW, kH, 0xFFFFFF, 0.5);
    ASSERT_LE(box.xLeft, box.xRight) << "nothing drawn";
    const double got[4] = {double(box.xLeft), double(box.yBottom), box.xRight + 1.0,
                           box.yTop + 1.0};
    const char *edge[4] = {"left", "bottom", "right", "top"};
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(got[i], want[i], 1.0)
          << "ink " << edge[i] << " edge: wanted " << want[i] << " got " << got[i]
          << " (pels), difference " << got[i] - want[i];
    PsDestroy(hps);
  }
}

// Strings are drawn in the current colour and leave the state they found;
// text that is not UTF-8 is read as Latin-1 and does not upset the space.
TEST(GpiText, StringsTakeTheCurrentColourAndAnyBytes) {
  HPS hps = PsCreateImage(120, 40, k96Dpi, k96Dpi);
  ASSERT_NE(hps, 0u);
  ASSERT_EQ(gpitest::Paper(hps, CLR_WHITE), kTrue);
  ASSERT_EQ(PsSetFontName(hps, "10.Courier Bold"), kTrue);
  ASSERT_EQ(GpiSetColor(hps, CLR_RED), kTrue);
  POINTL at{5, 10};
  ASSERT_EQ(GpiCharStringAt(hps, &at, 6, "88Ar88"), GPI_OK);
  int inked = 0, full = 0;
  for (LONG y = 0; y < 40; ++y)
    for (LONG x = 0; x < 120; ++x) {
      ULONG rgb = gpitest::PelOf(hps, x, y);
      if (rgb == 0xFFFFFF) continue;
      ++inked;
      const int r = rgb >> 16, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
      // Red over white: red stays full, green and blue fall together.
      EXPECT_EQ(r, 0xFF) << "pel (" << x << ", " << y << ") " << std::hex << rgb;
      EXPECT_NEAR(g, b, 1) << "pel (" << x << ", " << y << ") " << std::hex << rgb;
      full += g < 0x40;
    }
  EXPECT_GT(inked, 60);
  EXPECT_GT(full, 20) << "strokes should be solid red somewhere";

  double latin1 = 0, utf8 = 0, h = 0;
  ASSERT_EQ(PsQueryTextExtent("10.Helvetica", k96Dpi, k96Dpi, 3, "12\xB0", &latin1, &h), kTrue);
  ASSERT_EQ(PsQueryTextExtent("10.Helvetica", k96Dpi, k96Dpi, 4, "12\xC2\xB0", &utf8, &h), kTrue);
  EXPECT_NEAR(latin1, utf8, 1e-9) << "the degree sign either way";
  EXPECT_GT(latin1, 2 * 0.556 * kEm10At96 + 1) << "the degree sign has a width";
  EXPECT_EQ(GpiCharStringAt(hps, &at, 3, "\xFF\xFE\x80"), GPI_OK);
  EXPECT_EQ(GpiCharStringAt(hps, &at, 0, nullptr), GPI_OK);
  LONG horiz, vert;
  ASSERT_EQ(GpiQueryTextAlignment(hps, &horiz, &vert), kTrue);
  EXPECT_EQ(horiz, TA_LEFT);
  EXPECT_EQ(vert, TA_BASE);
  EXPECT_NE(PsCairo(hps), nullptr);
  EXPECT_EQ(cairo_status(PsCairo(hps)), CAIRO_STATUS_SUCCESS);
  PsDestroy(hps);
}

// Names other than "size.Face" with a known face and a size of 1 to 500
// points are refused.
TEST(GpiText, UnknownFontNamesAreRefused) {
  const char *bad[] = {"Helvetica",     "10.",           "10.Comic Sans", "0.Helvetica",
                       "501.Helvetica", "10.helvetica",  ".Helvetica",    "10,Helvetica",
                       "10.Helvetica ", "-10.Helvetica", nullptr};
  HPS hps = PsCreateImage(10, 10, k96Dpi, k96Dpi);
  ASSERT_NE(hps, 0u);
  PsFontMetrics m;
  for (const char *name : bad) {
    SCOPED_TRACE(name ? name : "null");
    EXPECT_EQ(PsSetFontName(hps, name), kFalse);
    EXPECT_EQ(PsQueryFontMetrics(name, k96Dpi, k96Dpi, &m), kFalse);
  }
  EXPECT_EQ(PsQueryFontMetrics("10.Helvetica", 0, k96Dpi, &m), kFalse);
  EXPECT_EQ(PsSetFontName(hps, "500.Tms Rmn"), kTrue);
  EXPECT_EQ(PsSetFontName(hps, "1.Courier"), kTrue);
  PsDestroy(hps);
}

// The text box holds every pel the string inks, at each alignment and at
// 96, 144 and 192 dpi, and is no more than a pel wider than the string's
// advance and its cell.
TEST(GpiText, TextBoxHoldsTheInkOfTheString) {
  const LONG aligns[][2] = {{TA_LEFT, TA_BASE},     {TA_RIGHT, TA_HALF}, {TA_LEFT, TA_HALF},
                            {TA_CENTER, TA_BOTTOM}, {TA_CENTER, TA_TOP}, {TA_RIGHT, TA_TOP}};
  for (LONG ppm : {LONG{3780}, LONG{5669}, LONG{7559}}) {
    for (const char *text : {"0", "29", "59", "Wg"}) {
      for (const auto &a : aligns) {
        SCOPED_TRACE(testing::Message()
                     << ppm << " ppm, \"" << text << "\", alignment " << a[0] << "," << a[1]);
        HPS hps = PsCreateImage(200, 200, ppm, ppm);
        ASSERT_TRUE(PsSetFontName(hps, "10.Courier Bold"));
        ASSERT_TRUE(GpiSetTextAlignment(hps, a[0], a[1]));
        const LONG n = static_cast<LONG>(std::strlen(text));
        POINTL box[TXTBOX_COUNT];
        ASSERT_TRUE(GpiQueryTextBox(hps, n, text, TXTBOX_COUNT, box));
        const POINTL at{100, 100};
        ASSERT_EQ(GpiCharStringAt(hps, &at, n, text), GPI_OK);
        const RECTL ink = gpitest::InkBox(hps, 200, 200, GpiColorRgb(CLR_BACKGROUND), 0.02);
        ASSERT_LE(ink.xLeft, ink.xRight) << "no ink";
        EXPECT_GE(ink.xLeft, at.x + box[TXTBOX_BOTTOMLEFT].x);
        EXPECT_LE(ink.xRight, at.x + box[TXTBOX_TOPRIGHT].x);
        EXPECT_GE(ink.yBottom, at.y + box[TXTBOX_BOTTOMLEFT].y);
        EXPECT_LE(ink.yTop, at.y + box[TXTBOX_TOPRIGHT].y);
        EXPECT_EQ(box[TXTBOX_TOPLEFT].x, box[TXTBOX_BOTTOMLEFT].x);
        EXPECT_EQ(box[TXTBOX_TOPRIGHT].y, box[TXTBOX_TOPLEFT].y);
        // 0.6 em a character and 1.13 em of cell, one em 10 points; the
        // cell's edges rounded outward to whole pels.
        const double em = 10.0 * ppm * 0.0254 / 72.0;
        EXPECT_NEAR(box[TXTBOX_TOPRIGHT].x - box[TXTBOX_TOPLEFT].x + 1, 0.6 * em * n, 1.01);
        EXPECT_NEAR(box[TXTBOX_CONCAT].x, 0.6 * em * n, 0.51);
        EXPECT_NEAR(box[TXTBOX_TOPLEFT].y - box[TXTBOX_BOTTOMLEFT].y + 1, 1.133 * em + 1, 1.01);
        PsDestroy(hps);
      }
    }
  }
  HPS hps = PsCreateImage(10, 10, 3780, 3780);
  POINTL box[TXTBOX_COUNT];
  EXPECT_FALSE(GpiQueryTextBox(hps, 2, "00", 0, box)) << "no points asked";
  EXPECT_FALSE(GpiQueryTextBox(hps, 2, "00", TXTBOX_COUNT + 1, box));
  EXPECT_FALSE(GpiQueryTextBox(0, 2, "00", TXTBOX_COUNT, box));
  EXPECT_TRUE(GpiQueryTextBox(hps, 0, "", 2, box)) << "an empty string has a cell";
  PsDestroy(hps);
}
