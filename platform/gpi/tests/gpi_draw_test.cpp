// Drawing on an image presentation space, read back pel by pel: colours by
// index, monochrome images, line widths, full arcs and erasing.
#include <cmath>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "gpi.h"
#include "gpi_test_util.h"

using gpitest::Ink;
using gpitest::k96Dpi;

namespace {

// A presentation space of the given size, erased to white, drawing in black.
HPS WhiteSpace(LONG width, LONG height, LONG ppm = k96Dpi) {
  HPS hps = PsCreateImage(width, height, ppm, ppm);
  EXPECT_NE(hps, 0u);
  EXPECT_EQ(gpitest::Paper(hps, CLR_WHITE), kTrue);
  EXPECT_EQ(GpiSetColor(hps, CLR_BLACK), kTrue);
  return hps;
}

// Draws a width x height block of set bits with its top-left pel at (x, y).
void Block(HPS hps, LONG x, LONG y, LONG width, LONG height) {
  const LONG rowBytes = (width + 7) / 8;
  std::vector<BYTE> ones(rowBytes * height, 0xFF);
  POINTL at{x, y};
  SIZEL size{width, height};
  ASSERT_EQ(GpiMove(hps, &at), kTrue);
  ASSERT_EQ(GpiImage(hps, IMGF_MONO, &size, static_cast<LONG>(ones.size()), ones.data()), GPI_OK);
}

// Sum of Ink along row y over x in [x0, x1]: the width of a vertical
// stroke crossing the row, in pels.
double RowInk(HPS hps, LONG y, LONG x0, LONG x1) {
  double sum = 0;
  for (LONG x = x0; x <= x1; ++x) sum += Ink(gpitest::PelOf(hps, x, y), 0xFFFFFF);
  return sum;
}

double ColumnInk(HPS hps, LONG x, LONG y0, LONG y1) {
  double sum = 0;
  for (LONG y = y0; y <= y1; ++y) sum += Ink(gpitest::PelOf(hps, x, y), 0xFFFFFF);
  return sum;
}

} // namespace

// Each colour index draws its colour of the classic 16-colour palette
// (the VGA colours: full and half intensities of red, green and blue).
TEST(GpiDraw, ColourIndicesDrawTheClassicPalette) {
  struct Case {
    LONG index;
    ULONG rgb;
    const char *name;
  };
  const Case cases[] = {
      {CLR_BLACK, 0x000000, "black"},        {CLR_WHITE, 0xFFFFFF, "white"},
      {CLR_BLUE, 0x0000FF, "blue"},          {CLR_RED, 0xFF0000, "red"},
      {CLR_PINK, 0xFF00FF, "pink"},          {CLR_GREEN, 0x00FF00, "green"},
      {CLR_CYAN, 0x00FFFF, "cyan"},          {CLR_YELLOW, 0xFFFF00, "yellow"},
      {CLR_NEUTRAL, 0x000000, "neutral"},    {CLR_DARKGRAY, 0x808080, "dark grey"},
      {CLR_DARKBLUE, 0x000080, "dark blue"}, {CLR_DARKRED, 0x800000, "dark red"},
      {CLR_DARKPINK, 0x800080, "dark pink"}, {CLR_DARKGREEN, 0x008000, "dark green"},
      {CLR_DARKCYAN, 0x008080, "dark cyan"}, {CLR_BROWN, 0x808000, "brown"},
      {CLR_PALEGRAY, 0xCCCCCC, "pale grey"},
  };
  HPS hps = PsCreateImage(80, 8, k96Dpi, k96Dpi);
  ASSERT_NE(hps, 0u);
  LONG x = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GpiColorRgb(c.index), c.rgb);
    ASSERT_EQ(GpiSetColor(hps, c.index), kTrue);
    Block(hps, x, 3, 2, 2);
    EXPECT_EQ(gpitest::PelOf(hps, x + 1, 2), c.rgb) << std::hex << "wanted " << c.rgb;
    x += 4;
  }

  // The system window colour is light, and a new space's background.
  const ULONG window = GpiColorRgb(SYSCLR_WINDOW);
  for (int shift = 0; shift <= 16; shift += 8)
    EXPECT_GE((window >> shift) & 0xFF, 0xE0u) << std::hex << window;
  EXPECT_EQ(GpiColorRgb(CLR_BACKGROUND), window);
  EXPECT_EQ(gpitest::PelOf(hps, 79, 7), window) << "an image starts erased";
  EXPECT_EQ(GpiColorRgb(16), GPI_NO_RGB);

  // Index 0 draws the background, the system window colour.
  ASSERT_EQ(GpiSetColor(hps, CLR_DARKGREEN), kTrue);
  Block(hps, 76, 7, 2, 2);
  ASSERT_EQ(GpiSetColor(hps, CLR_BACKGROUND), kTrue);
  Block(hps, 77, 6, 1, 1);
  EXPECT_EQ(gpitest::PelOf(hps, 76, 6), 0x008000u);
  EXPECT_EQ(gpitest::PelOf(hps, 77, 6), window);
  PsDestroy(hps);
}

// Set bits take the current colour and clear bits leave what was there,
// pel for pel, with the image's top-left pel at the current position; row
// padding bits are not drawn.
TEST(GpiDraw, ImageBitsLandExactlyInPlace) {
  // Rows top to bottom, most significant bit leftmost; the first two rows
  // mark the top-left and top-right corners, the rest tell rows apart.
  static const uint16_t kRows[16] = {0x8000, 0x0001, 0xFFFF, 0x0000, 0xF0F0, 0x0F0F,
                                     0xAAAA, 0x5555, 0x8001, 0x4002, 0x2004, 0x1008,
                                     0x0810, 0x0420, 0x0240, 0x0180};
  BYTE glyph[32];
  for (int r = 0; r < 16; ++r) {
    glyph[2 * r] = static_cast<BYTE>(kRows[r] >> 8);
    glyph[2 * r + 1] = static_cast<BYTE>(kRows[r] & 0xFF);
  }
  // 10 x 3 pels in two bytes a row; the padding bits (0x3F) are all set.
  static const BYTE kNarrow[6] = {0xFF, 0xFF, 0x80, 0x7F, 0x00, 0x3F};
  const bool narrowSet[3][10] = {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
                                 {1, 0, 0, 0, 0, 0, 0, 0, 0, 1},
                                 {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};

  constexpr LONG kW = 48, kH = 40;
  HPS hps = PsCreateImage(kW, kH, k96Dpi, k96Dpi);
  ASSERT_NE(hps, 0u);
  const ULONG bg = GpiColorRgb(SYSCLR_WINDOW);
  ASSERT_EQ(GpiSetColor(hps, CLR_RED), kTrue);
  Block(hps, 10, 30, 16, 16); // the underlay: red pels 10..25 x 15..30
  ASSERT_EQ(GpiSetColor(hps, CLR_BLUE), kTrue);
  POINTL at{10, 30};
  SIZEL size{16, 16};
  ASSERT_EQ(GpiMove(hps, &at), kTrue);
  ASSERT_EQ(GpiImage(hps, IMGF_MONO, &size, sizeof glyph, glyph), GPI_OK);
  POINTL atNarrow{30, 8};
  SIZEL narrow{10, 3};
  ASSERT_EQ(GpiMove(hps, &atNarrow), kTrue);
  ASSERT_EQ(GpiImage(hps, IMGF_MONO, &narrow, sizeof kNarrow, kNarrow), GPI_OK);

  int wrong = 0;
  for (LONG y = 0; y < kH; ++y)
    for (LONG x = 0; x < kW; ++x) {
      ULONG want = bg;
      const LONG col = x - 10, row = 30 - y;
      if (col >= 0 && col < 16 && row >= 0 && row < 16)
        want = (kRows[row] >> (15 - col)) & 1 ? 0x0000FF : 0xFF0000;
      const LONG ncol = x - 30, nrow = 8 - y;
      if (ncol >= 0 && ncol < 10 && nrow >= 0 && nrow < 3 && narrowSet[nrow][ncol]) want = 0x0000FF;
      const ULONG got = gpitest::PelOf(hps, x, y);
      if (got != want && ++wrong <= 8)
        ADD_FAILURE() << "pel (" << x << ", " << y << "): wanted " << std::hex << want << " got "
                      << got;
    }
  EXPECT_EQ(wrong, 0) << "pels differ";
  PsDestroy(hps);
}

// Default (0) and normal (1.0) lines are one pel wide, thick (2.0) two;
// a line covers both its end pels and moves the current position there.
TEST(GpiDraw, LinesHaveTheirWidthAndEnds) {
  struct Case {
    FIXED width;
    double pels;
    const char *name;
  };
  const Case cases[] = {{LINEWIDTH_DEFAULT, 1, "default"},
                        {LINEWIDTH_NORMAL, 1, "normal"},
                        {LINEWIDTH_THICK, 2, "thick"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    HPS hps = WhiteSpace(60, 60);
    ASSERT_EQ(GpiSetLineWidth(hps, c.width), kTrue);
    POINTL from{20, 10}, to{20, 50}, on{40, 50};
    ASSERT_EQ(GpiMove(hps, &from), kTrue);
    ASSERT_EQ(GpiLine(hps, &to), GPI_OK);
    ASSERT_EQ(GpiLine(hps, &on), GPI_OK); // from (20, 50), where the first ended
    const double across = RowInk(hps, 30, 10, 30);
    EXPECT_NEAR(across, c.pels, 0.05) << "width across the vertical line (pels)";
    const double down = ColumnInk(hps, 30, 40, 59);
    EXPECT_NEAR(down, c.pels, 0.05) << "width across the horizontal line (pels)";
    if (c.pels == 1) { // one pel wide: crisp, and exactly its own pels
      EXPECT_NEAR(Ink(gpitest::PelOf(hps, 20, 30), 0xFFFFFF), 1.0, 0.01);
      EXPECT_NEAR(Ink(gpitest::PelOf(hps, 30, 50), 0xFFFFFF), 1.0, 0.01);
      EXPECT_NEAR(Ink(gpitest::PelOf(hps, 20, 10), 0xFFFFFF), 1.0, 0.01) << "start pel";
      EXPECT_NEAR(Ink(gpitest::PelOf(hps, 20, 9), 0xFFFFFF), 0.0, 0.01) << "below the start";
      EXPECT_NEAR(Ink(gpitest::PelOf(hps, 40, 50), 0xFFFFFF), 1.0, 0.01) << "end pel";
      EXPECT_NEAR(Ink(gpitest::PelOf(hps, 41, 50), 0xFFFFFF), 0.0, 0.01) << "past the end";
    }
    PsDestroy(hps);
  }
}

// On a finer display an image is drawn at the resolution's size (its pels
// times pels per metre over 3780), about the centre where it stands at 96
// dpi, as strokes through its set pels: the middle of a set pel's cell is
// full ink, that of a clear one none. Lines grow by the device scale.
TEST(GpiDraw, ImagesAndLinesFollowTheResolution) {
  // 4 x 2 image: row 0 = 1000, row 1 = 0001 (top-left and bottom-right).
  static const BYTE kCorners[2] = {0x80, 0x10};
  const SIZEL size{4, 2};
  struct Case {
    LONG ppm, lineScale;
    double side;                                                 // pels one image pel becomes
  } cases[] = {{7559, 2, 2.0}, {5669, 1, 1.5}, {11339, 3, 3.0}}; // 192, 144, 288 dpi
  for (const Case &c : cases) {
    SCOPED_TRACE(c.ppm);
    HPS hps = WhiteSpace(40, 40, c.ppm);
    POINTL at{20, 20}; // the top-left pel at 96 dpi; the image's centre is at (21.5, 19.5)
    ASSERT_EQ(GpiMove(hps, &at), kTrue);
    ASSERT_EQ(GpiImage(hps, IMGF_MONO, &size, sizeof kCorners, kCorners), GPI_OK);
    const RECTL box = gpitest::InkBox(hps, 40, 40, 0xFFFFFF, 0.05);
    EXPECT_NEAR(box.xRight - box.xLeft + 1, 4 * c.side, 1.0);
    EXPECT_NEAR(box.yTop - box.yBottom + 1, 2 * c.side, 1.0);
    EXPECT_NEAR((box.xLeft + box.xRight) / 2.0, 21.5, 1.0);
    EXPECT_NEAR((box.yBottom + box.yTop) / 2.0, 19.5, 1.0);
    // Middles of the image pels' cells, from the drawn top-left corner.
    const LONG drawnW = GpiImageDrawnSide(4, c.ppm), drawnH = GpiImageDrawnSide(2, c.ppm);
    const double left = at.x - (drawnW - 4) / 2 - 0.5, top = at.y + (drawnH - 2) / 2 + 0.5;
    auto cell = [&](int col, int row) {
      return Ink(gpitest::PelOf(hps,
                                static_cast<LONG>(std::floor(left + (col + 0.5) * c.side + 0.5)),
                                static_cast<LONG>(std::floor(top - (row + 0.5) * c.side + 0.5))),
                 0xFFFFFF);
    };
    EXPECT_GT(cell(0, 0), 0.6) << "top-left image pel, a dot alone";
    EXPECT_GT(cell(3, 1), 0.6) << "bottom-right image pel, a dot alone";
    EXPECT_LT(cell(3, 0), 0.1) << "top-right image pel is clear";
    EXPECT_LT(cell(0, 1), 0.1) << "bottom-left image pel is clear";
    PsDestroy(hps);
    hps = WhiteSpace(60, 60, c.ppm);
    POINTL from{20, 10}, to{20, 50};
    ASSERT_EQ(GpiMove(hps, &from), kTrue);
    ASSERT_EQ(GpiLine(hps, &to), GPI_OK);
    EXPECT_NEAR(RowInk(hps, 30, 10, 30), static_cast<double>(c.lineScale), 0.05)
        << "line width (pels)";
    PsDestroy(hps);
  }
}

// An image at 96 dpi and up to the resolution where it would grow by a
// pel stays pixel exact.
TEST(GpiDraw, ImagesKeepTheirOwnSizeNearNinetySixDpi) {
  EXPECT_EQ(GpiImageDrawnSide(16, 3780), 16);
  EXPECT_EQ(GpiImageDrawnSide(16, 3898), 16); // 99.0 dpi
  EXPECT_EQ(GpiImageDrawnSide(16, 3899), 17);
  EXPECT_EQ(GpiImageDrawnSide(16, 5669), 24); // 144 dpi
  EXPECT_EQ(GpiImageDrawnSide(16, 7559), 32); // 192 dpi
  EXPECT_EQ(GpiImageDrawnSide(16, 2835), 16); // 72 dpi: never smaller
}

// A full arc with arc parameters (P, Q, 0, 0) and multiplier 1.0 is the
// ellipse around the current position with semi-axes P and Q pels: its
// outline is darkest at centre +- P along the row and centre +- Q along the
// column, as wide as the line; fill covers the inside and no further.
TEST(GpiDraw, FullArcIsCentredAndOfItsSize) {
  struct Case {
    LONG p, q;
    LONG control;
    FIXED width;
    double pels;
  };
  const Case cases[] = {{50, 50, DRO_OUTLINE, LINEWIDTH_NORMAL, 1},
                        {60, 30, DRO_OUTLINE, LINEWIDTH_DEFAULT, 1},
                        {40, 45, DRO_OUTLINE, LINEWIDTH_THICK, 2},
                        {25, 40, DRO_OUTLINEFILL, LINEWIDTH_NORMAL, 1},
                        {50, 50, DRO_OUTLINEFILL, LINEWIDTH_NORMAL, 1}};
  constexpr LONG kCx = 100, kCy = 80;
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "P " << c.p << " Q " << c.q << " control " << c.control << " width " << c.pels);
    HPS hps = WhiteSpace(200, 160);
    POINTL centre{kCx, kCy};
    ARCPARAMS arc{c.p, c.q, 0, 0};
    ASSERT_EQ(GpiSetLineWidth(hps, c.width), kTrue);
    ASSERT_EQ(GpiMove(hps, &centre), kTrue);
    ASSERT_EQ(GpiSetArcParams(hps, &arc), kTrue);
    ASSERT_EQ(GpiFullArc(hps, c.control, MAKEFIXED(1, 0)), GPI_OK);
    auto ink = [&](LONG x, LONG y) { return Ink(gpitest::PelOf(hps, x, y), 0xFFFFFF); };
    const double inside = c.control == DRO_OUTLINE ? 0.0 : 1.0;
    EXPECT_NEAR(ink(kCx, kCy), inside, 0.01) << "centre";
    EXPECT_NEAR(ink(kCx - c.p + 3, kCy), inside, 0.01) << "just inside";
    EXPECT_NEAR(ink(kCx + c.p + 3, kCy), 0.0, 0.01) << "just outside";
    EXPECT_NEAR(ink(kCx, kCy + c.q + 3), 0.0, 0.01) << "just outside";
    if (c.control == DRO_OUTLINE) {
      // Darkest outline pel on each side of the centre, and the width.
      struct Axis {
        LONG from, to;
        bool row;
        LONG want;
      };
      const Axis axes[] = {{0, kCx - 1, true, kCx - c.p},
                           {kCx + 1, 199, true, kCx + c.p},
                           {0, kCy - 1, false, kCy - c.q},
                           {kCy + 1, 159, false, kCy + c.q}};
      for (const Axis &a : axes) {
        LONG best = -1;
        double bestInk = -1, sum = 0;
        for (LONG i = a.from; i <= a.to; ++i) {
          const double v = a.row ? ink(i, kCy) : ink(kCx, i);
          sum += v;
          if (v > bestInk) bestInk = v, best = i;
        }
        const char *along = a.row ? "row" : "column";
        EXPECT_EQ(best, a.want) << "darkest outline pel on the " << along << ", off by "
                                << best - a.want << " pels";
        EXPECT_NEAR(sum, c.pels, 0.1) << "outline width on the " << along << " (pels)";
      }
    } else {
      // Fill reaches the pels at P and Q, under the outline, and nothing
      // beyond.
      const double edge = 1.0;
      EXPECT_NEAR(ink(kCx + c.p - 1, kCy), 1.0, 0.05);
      EXPECT_NEAR(ink(kCx + c.p, kCy), edge, 0.05);
      EXPECT_NEAR(ink(kCx + c.p + 1, kCy), 0.0, 0.01);
      EXPECT_NEAR(ink(kCx, kCy - c.q + 1), 1.0, 0.05);
      EXPECT_NEAR(ink(kCx, kCy - c.q), edge, 0.05);
      EXPECT_NEAR(ink(kCx, kCy - c.q - 1), 0.0, 0.01);
    }
    PsDestroy(hps);
  }
}

// Erasing sets every pel to the background, the system window colour,
// whatever was drawn there.
TEST(GpiDraw, EraseFillsWithTheBackground) {
  const ULONG window = GpiColorRgb(SYSCLR_WINDOW);
  HPS hps = PsCreateImage(30, 20, k96Dpi, k96Dpi);
  ASSERT_NE(hps, 0u);
  for (const LONG under : {CLR_RED, CLR_WHITE, CLR_DARKBLUE}) {
    ASSERT_EQ(GpiSetColor(hps, under), kTrue);
    Block(hps, 0, 19, 30, 20); // everything in one colour first
    ASSERT_EQ(GpiErase(hps), kTrue);
    int wrong = 0;
    for (LONG y = 0; y < 20; ++y)
      for (LONG x = 0; x < 30; ++x) wrong += gpitest::PelOf(hps, x, y) != window;
    EXPECT_EQ(wrong, 0) << "pels not erased over colour " << under;
  }
  PsDestroy(hps);
}

// The drawn hook is told, for each image, the pels its ink covers at the
// size drawn (read back here from the pixels: pel exact at 96 dpi, traced
// strokes above it) and, for each string, its cell at its point, the cell
// GpiQueryTextBox gives; after it is unset, nothing.
TEST(GpiDraw, DrawnHookTellsTheInkOfImagesAndTheCellsOfStrings) {
  // A 16 x 16 image whose ink is an L of two strokes away from every edge:
  // column 3, rows 2 to 12, and row 12, columns 3 to 13.
  BYTE art[32] = {0};
  for (int row = 2; row <= 12; ++row) art[row * 2] |= 0x10;
  art[24] |= 0x1F, art[25] |= 0xFC;
  const SIZEL size{16, 16};
  std::vector<PsDrawnBox> told;
  std::vector<std::string> texts;
  auto keep = [](void *context, const PsDrawnBox *box) {
    auto *all =
        static_cast<std::pair<std::vector<PsDrawnBox> *, std::vector<std::string> *> *>(context);
    all->first->push_back(*box);
    all->second->push_back(box->text ? std::string(box->text, box->count) : "");
  };
  std::pair<std::vector<PsDrawnBox> *, std::vector<std::string> *> context{&told, &texts};
  for (LONG ppm : {LONG{3780}, LONG{5669}, LONG{7559}}) {
    SCOPED_TRACE(ppm);
    told.clear();
    texts.clear();
    HPS hps = WhiteSpace(120, 120, ppm);
    ASSERT_EQ(PsSetDrawnHook(hps, keep, &context), kTrue);
    POINTL at{40, 70};
    ASSERT_EQ(GpiMove(hps, &at), kTrue);
    ASSERT_EQ(GpiImage(hps, IMGF_MONO, &size, sizeof art, art), GPI_OK);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].kind, PsDrawnBox::kImage);
    const RECTL ink = gpitest::InkBox(hps, 120, 120, 0xFFFFFF, 0.0);
    EXPECT_EQ(told[0].x0, ink.xLeft);
    EXPECT_EQ(told[0].y0, ink.yBottom);
    EXPECT_EQ(told[0].x1, ink.xRight);
    EXPECT_EQ(told[0].y1, ink.yTop);

    ASSERT_EQ(GpiSetTextAlignment(hps, TA_RIGHT, TA_HALF), kTrue);
    POINTL cell[TXTBOX_COUNT];
    ASSERT_EQ(GpiQueryTextBox(hps, 2, "36", TXTBOX_COUNT, cell), kTrue);
    const POINTL textAt{100, 20};
    ASSERT_EQ(GpiCharStringAt(hps, &textAt, 2, "36"), GPI_OK);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1].kind, PsDrawnBox::kText);
    EXPECT_EQ(texts[1], "36");
    EXPECT_EQ(told[1].x0, textAt.x + cell[TXTBOX_BOTTOMLEFT].x);
    EXPECT_EQ(told[1].y0, textAt.y + cell[TXTBOX_BOTTOMLEFT].y);
    EXPECT_EQ(told[1].x1, textAt.x + cell[TXTBOX_TOPRIGHT].x);
    EXPECT_EQ(told[1].y1, textAt.y + cell[TXTBOX_TOPRIGHT].y);

    ASSERT_EQ(PsSetDrawnHook(hps, nullptr, nullptr), kTrue);
    ASSERT_EQ(GpiImage(hps, IMGF_MONO, &size, sizeof art, art), GPI_OK);
    ASSERT_EQ(GpiCharStringAt(hps, &textAt, 2, "36"), GPI_OK);
    EXPECT_EQ(told.size(), 2u) << "told after the hook was unset";
    PsDestroy(hps);
  }
  EXPECT_EQ(PsSetDrawnHook(0, keep, &context), kFalse);
}
