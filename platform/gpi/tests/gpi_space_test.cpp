// Presentation spaces as objects: where our pels land on each target, the
// files they write, and the handles and arguments they refuse.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "gpi.h"
#include "gpi_cairo.h"
#include "gpi_test_util.h"

using gpitest::k96Dpi;
using gpitest::TempDir;

namespace {

// Marks pel (x, y) of our coordinates with colour index color.
void Mark(HPS hps, LONG x, LONG y, LONG color) {
  RECTL one{x, y, x + 1, y + 1};
  ASSERT_EQ(PsFillRect(hps, &one, color), kTrue);
}

// Pixel (column, row from the top) of a Cairo image surface as 0xRRGGBB.
ULONG SurfacePixel(cairo_surface_t *s, int column, int row) {
  cairo_surface_flush(s);
  const unsigned char *p =
      cairo_image_surface_get_data(s) + row * cairo_image_surface_get_stride(s) + column * 4;
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v & 0xFFFFFF;
}

} // namespace

// Pels set in our coordinates (origin lower left, y up) appear in the PNG
// at column x, row height - 1 - y; every other pixel keeps the background.
TEST(GpiSpace, PelsLandFlippedInThePng) {
  constexpr LONG kW = 40, kH = 30;
  struct Case {
    LONG x, y, color;
    ULONG rgb;
  };
  const Case cases[] = {
      {0, 0, CLR_RED, 0xFF0000},            // lower-left corner: last PNG row
      {kW - 1, kH - 1, CLR_BLUE, 0x0000FF}, // upper-right corner: first PNG row
      {3, 5, CLR_DARKGREEN, 0x008000},
      {36, 2, CLR_BLACK, 0x000000},
  };
  HPS hps = PsCreateImage(kW, kH, k96Dpi, k96Dpi);
  ASSERT_NE(hps, 0u);
  for (const Case &c : cases) Mark(hps, c.x, c.y, c.color);
  TempDir dir;
  const std::string png = dir / "flip.png";
  ASSERT_EQ(PsSavePng(hps, png.c_str()), kTrue);
  PsDestroy(hps);

  cairo_surface_t *read = cairo_image_surface_create_from_png(png.c_str());
  ASSERT_EQ(cairo_surface_status(read), CAIRO_STATUS_SUCCESS);
  ASSERT_EQ(cairo_image_surface_get_width(read), kW);
  ASSERT_EQ(cairo_image_surface_get_height(read), kH);
  const ULONG background = GpiColorRgb(SYSCLR_WINDOW);
  int wrong = 0;
  for (int row = 0; row < kH; ++row)
    for (int col = 0; col < kW; ++col) {
      ULONG want = background;
      for (const Case &c : cases)
        if (col == c.x && row == kH - 1 - c.y) want = c.rgb;
      ULONG got = SurfacePixel(read, col, row);
      if (got != want && ++wrong <= 5)
        ADD_FAILURE() << "PNG column " << col << " row " << row << ": wanted " << std::hex << want
                      << " got " << got;
    }
  EXPECT_EQ(wrong, 0) << "pixels in the wrong place";
  cairo_surface_destroy(read);
}

// A presentation space over a caller's context (a child window at (10, 20)
// of a window surface) draws inside the caller's translation, flips within
// its own height, and leaves the caller's drawing state as it was.
TEST(GpiSpace, CallerContextKeepsItsStateAndPlacesPelsInTheArea) {
  cairo_surface_t *window = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 100, 80);
  cairo_t *cr = cairo_create(window);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_translate(cr, 10, 20);
  cairo_set_line_width(cr, 7);
  cairo_set_source_rgb(cr, 0, 1, 0);

  HPS hps = PsCreateForCairo(cr, 30, 40, k96Dpi, k96Dpi);
  ASSERT_NE(hps, 0u);
  EXPECT_EQ(PsCairo(hps), cr);
  Mark(hps, 0, 0, CLR_RED);    // the area's lower-left pel
  Mark(hps, 29, 39, CLR_BLUE); // its upper-right pel
  // Surface pixel = area origin (10, 20) + (x, 40 - 1 - y).
  EXPECT_EQ(SurfacePixel(window, 10, 59), 0xFF0000u);
  EXPECT_EQ(SurfacePixel(window, 39, 20), 0x0000FFu);
  EXPECT_EQ(SurfacePixel(window, 9, 59), 0xFFFFFFu) << "outside the area";
  EXPECT_EQ(SurfacePixel(window, 10, 60), 0xFFFFFFu) << "outside the area";

  double r, g, b;
  cairo_pattern_get_rgba(cairo_get_source(cr), &r, &g, &b, nullptr);
  EXPECT_EQ(r, 0.0);
  EXPECT_EQ(g, 1.0);
  EXPECT_EQ(cairo_get_line_width(cr), 7.0);
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  EXPECT_EQ(m.x0, 10.0);
  EXPECT_EQ(m.y0, 20.0);
  EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);

  PsDestroy(hps);
  cairo_destroy(cr); // the presentation space held its own reference
  cairo_surface_destroy(window);
}

// An SVG presentation space writes, on PsDestroy, a well-formed SVG document
// of the asked size in pixels holding what was drawn.
TEST(GpiSpace, SvgFileIsWrittenAndWellFormed) {
  TempDir dir;
  const std::string svg = dir / "wheel.svg";
  HPS hps = PsCreateSvg(svg.c_str(), 200, 150, k96Dpi, k96Dpi);
  ASSERT_NE(hps, 0u);
  POINTL centre{100, 75}, end{190, 75};
  ARCPARAMS arc{40, 40, 0, 0};
  static const BYTE kBox[] = {0xFF, 0x81, 0x81, 0xFF};
  SIZEL box{8, 4};
  EXPECT_EQ(GpiSetColor(hps, CLR_RED), kTrue);
  EXPECT_EQ(GpiMove(hps, &centre), kTrue);
  EXPECT_EQ(GpiLine(hps, &end), GPI_OK);
  EXPECT_EQ(GpiMove(hps, &centre), kTrue);
  EXPECT_EQ(GpiSetArcParams(hps, &arc), kTrue);
  EXPECT_EQ(GpiFullArc(hps, DRO_OUTLINEFILL, MAKEFIXED(1, 0)), GPI_OK);
  EXPECT_EQ(GpiImage(hps, IMGF_MONO, &box, sizeof kBox, kBox), GPI_OK);
  EXPECT_EQ(GpiCharStringAt(hps, &centre, 5, "12 34"), GPI_OK);
  EXPECT_EQ(PsSavePng(hps, (dir / "x.png").c_str()), kFalse);
  PsDestroy(hps);

  // Debian's own Python (python3-xlib's interpreter) parses the file.
  const std::string check =
      "/usr/bin/python3 -c \"import sys, xml.etree.ElementTree as E; "
      "r = E.parse(sys.argv[1]).getroot(); "
      "print(r.tag, r.get('width'), r.get('height'), len(list(r.iter())))\" " +
      svg + " > " + (dir / "out.txt");
  ASSERT_EQ(std::system(check.c_str()), 0) << "not well-formed XML: " << svg;
  std::ifstream in(dir / "out.txt");
  std::string tag, width, height;
  int elements = 0;
  in >> tag >> width >> height >> elements;
  EXPECT_EQ(tag, "{http://www.w3.org/2000/svg}svg");
  EXPECT_EQ(width, "200px");
  EXPECT_EQ(height, "150px");
  EXPECT_GT(elements, 5) << "erase, line, arc, image and text should all be there";
}

// Handles that are not live presentation spaces (none, made up, ended), and
// arguments out of range, are refused without drawing or crashing; an ended
// space's handle does not reach the space made after it in its place.
TEST(GpiSpace, RefusesBadHandlesAndArguments) {
  const HPS ended = PsCreateImage(4, 4, k96Dpi, k96Dpi);
  ASSERT_NE(ended, 0u);
  PsDestroy(ended);
  const HPS next = PsCreateImage(4, 4, k96Dpi, k96Dpi);
  ASSERT_NE(next, 0u);
  ASSERT_NE(next, ended);
  const struct {
    HPS hps;
    const char *what;
  } kBad[] = {{0, "null handle"}, {0x12345678u, "made-up handle"}, {ended, "ended space"}};
  POINTL pt{1, 1};
  ARCPARAMS arc{1, 1, 0, 0};
  SIZEL size{8, 1};
  BYTE bits[1] = {0xFF};
  RECTL rect{0, 0, 2, 2};
  LONG h, v;
  for (const auto &c : kBad) {
    const HPS bad = c.hps;
    SCOPED_TRACE(c.what);
    EXPECT_EQ(GpiQueryTextAlignment(bad, &h, &v), kFalse);
    EXPECT_EQ(GpiSetTextAlignment(bad, TA_LEFT, TA_BASE), kFalse);
    EXPECT_EQ(GpiSetColor(bad, CLR_RED), kFalse);
    EXPECT_EQ(GpiSetLineWidth(bad, LINEWIDTH_THICK), kFalse);
    EXPECT_EQ(GpiMove(bad, &pt), kFalse);
    EXPECT_EQ(GpiLine(bad, &pt), GPI_ERROR);
    EXPECT_EQ(GpiSetArcParams(bad, &arc), kFalse);
    EXPECT_EQ(GpiFullArc(bad, DRO_OUTLINE, MAKEFIXED(1, 0)), GPI_ERROR);
    EXPECT_EQ(GpiImage(bad, IMGF_MONO, &size, 1, bits), GPI_ERROR);
    EXPECT_EQ(GpiCharStringAt(bad, &pt, 2, "12"), GPI_ERROR);
    EXPECT_EQ(GpiErase(bad), kFalse);
    EXPECT_EQ(PsSavePng(bad, "/nonexistent/x.png"), kFalse);
    EXPECT_EQ(PsSetFontName(bad, "10.Helvetica"), kFalse);
    EXPECT_EQ(PsCairo(bad), nullptr);
    EXPECT_EQ(PsFillRect(bad, &rect, CLR_RED), kFalse);
    PsDestroy(bad); // ignored
  }
  EXPECT_EQ(gpitest::PelOf(next, 0, 0), GpiColorRgb(SYSCLR_WINDOW)) << "the next space was touched";
  PsDestroy(next);

  // Making presentation spaces.
  EXPECT_EQ(PsCreateImage(0, 10, k96Dpi, k96Dpi), 0u);
  EXPECT_EQ(PsCreateImage(10, 20000, k96Dpi, k96Dpi), 0u);
  EXPECT_EQ(PsCreateImage(10, 10, 0, k96Dpi), 0u);
  EXPECT_EQ(PsCreateSvg("/nonexistent-dir/x.svg", 10, 10, k96Dpi, k96Dpi), 0u);
  EXPECT_EQ(PsCreateSvg(nullptr, 10, 10, k96Dpi, k96Dpi), 0u);
  EXPECT_EQ(PsCreateForCairo(nullptr, 10, 10, k96Dpi, k96Dpi), 0u);

  // Arguments of a live presentation space: refused, state unchanged.
  HPS hps = PsCreateImage(20, 20, k96Dpi, k96Dpi);
  ASSERT_NE(hps, 0u);
  EXPECT_EQ(GpiSetColor(hps, 16), kFalse);
  EXPECT_EQ(GpiSetColor(hps, -3), kFalse);
  EXPECT_EQ(GpiSetTextAlignment(hps, 0, TA_BASE), kFalse);
  EXPECT_EQ(GpiSetTextAlignment(hps, TA_LEFT, 5), kFalse);
  ASSERT_EQ(GpiQueryTextAlignment(hps, &h, &v), kTrue);
  EXPECT_EQ(h, TA_LEFT);
  EXPECT_EQ(v, TA_BASE);
  EXPECT_EQ(GpiSetLineWidth(hps, -1), kFalse);
  EXPECT_EQ(GpiFullArc(hps, 0, MAKEFIXED(1, 0)), GPI_ERROR);
  EXPECT_EQ(GpiFullArc(hps, DRO_OUTLINE, -1), GPI_ERROR);
  EXPECT_EQ(GpiImage(hps, 1, &size, 1, bits), GPI_ERROR) << "not monochrome";
  SIZEL wide{9, 1}; // two bytes a row
  EXPECT_EQ(GpiImage(hps, IMGF_MONO, &wide, 1, bits), GPI_ERROR) << "data too short";
  EXPECT_EQ(GpiCharStringAt(hps, &pt, -1, "12"), GPI_ERROR);
  EXPECT_EQ(PsFillRect(hps, &rect, 16), kFalse) << "an unknown colour fills nothing";
  TempDir dir;
  EXPECT_EQ(PsSavePng(hps, (dir / "").c_str()), kFalse) << "a directory is in the way";
  EXPECT_EQ(gpitest::Ink(gpitest::PelOf(hps, 1, 1), GpiColorRgb(SYSCLR_WINDOW)), 0.0);
  PsDestroy(hps);
}

// A space ended straight after its last use is refused like any other: no
// call reaches what PsDestroy freed (under AddressSanitizer such a read ends
// the test).
TEST(GpiSpace, ASpaceEndedRightAfterItsLastUseIsRefused) {
  const HPS hps = PsCreateImage(4, 4, k96Dpi, k96Dpi);
  ASSERT_NE(hps, 0u);
  ASSERT_EQ(GpiSetColor(hps, CLR_RED), kTrue);
  PsDestroy(hps);
  LONG h, v;
  EXPECT_EQ(GpiSetColor(hps, CLR_BLUE), kFalse);
  EXPECT_EQ(GpiQueryTextAlignment(hps, &h, &v), kFalse);
  EXPECT_EQ(PsCairo(hps), nullptr);
  PsDestroy(hps); // ignored
}
