// A presentation space drawing straight into an image's pels must leave
// every byte as one drawing through a Cairo context on the same image does.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gpi_cairo.h"
#include "../gpi_space.h"
#include "gpi_test_util.h"

namespace {

using gpitest::k96Dpi;

// The area sits inside a larger image, leaving margins of 17 pels left, 13 right (260 - 17 - 230),
// 9 above and 11 below, so a pel written outside the area still lands in the image and shows up in
// the comparison.
constexpr int kWidth = 260, kHeight = 120;
constexpr LONG kAreaX = 17, kAreaY = 9, kAreaCx = 230, kAreaCy = 100;

// An image whose pels differ from one another, so that compositing over
// them shows every rounding.
cairo_surface_t *Backdrop() {
  cairo_surface_t *s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  unsigned char *pels = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // Products wrap at 256, so neighbouring pels differ in colour: pel (40, 20) gives red 280 &
      // 0xFF = 0x18, green 260 & 0xFF = 0x04, blue 800 & 0xFF = 0x20, the word 0xFF180420.
      const uint32_t word = 0xFF000000u | static_cast<uint32_t>((x * 7) & 0xFF) << 16 |
                            static_cast<uint32_t>((y * 13) & 0xFF) << 8 |
                            static_cast<uint32_t>((x * y) & 0xFF);
      std::memcpy(pels + y * stride + x * 4, &word, 4);
    }
  // Cairo must be told that the pels were changed behind its back before it draws on the surface
  // again.
  cairo_surface_mark_dirty(s);
  return s;
}

// The clip of both spaces: two rectangles of the area and a sliver.
const std::vector<cairo_rectangle_int_t> kClip = {{0, 0, 150, 60}, {40, 60, 190, 40}, {200, 5, 3, 30}};

// What one drawing does to a space.
using Drawing = void (*)(HPS hps, int variant);

// Space a draws on viaCairo and b on direct; the pair owns both surfaces and both spaces until
// Release.
struct Pair {
  cairo_surface_t *viaCairo, *direct;
  HPS a, b;
};

// The translation comes before the clip rectangles, so these are in the area's coordinates, as
// PsCreateForImage expects them. The space keeps its own reference to cr, so destroying it here
// drops only this function's. Either handle may be 0; callers check.
Pair Spaces() {
  Pair p{Backdrop(), Backdrop(), 0, 0};
  cairo_t *cr = cairo_create(p.viaCairo);
  cairo_translate(cr, kAreaX, kAreaY);
  for (const auto &r : kClip) cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  cairo_clip(cr);
  p.a = PsCreateForCairo(cr, kAreaCx, kAreaCy, k96Dpi, k96Dpi);
  cairo_destroy(cr);
  p.b = PsCreateForImage(p.direct, kAreaX, kAreaY, kClip.data(), static_cast<int>(kClip.size()),
                         kAreaCx, kAreaCy, k96Dpi, k96Dpi);
  return p;
}

// The first byte where the two images differ, as "x,y: word vs word", or "".
std::string FirstDifference(const Pair &p) {
  // Pending drawing must reach the pels before they are read directly. One stride serves both
  // images, since they share format and width.
  cairo_surface_flush(p.viaCairo);
  cairo_surface_flush(p.direct);
  const unsigned char *a = cairo_image_surface_get_data(p.viaCairo);
  const unsigned char *b = cairo_image_surface_get_data(p.direct);
  const int stride = cairo_image_surface_get_stride(p.direct);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      uint32_t wa, wb;
      std::memcpy(&wa, a + y * stride + x * 4, 4);
      std::memcpy(&wb, b + y * stride + x * 4, 4);
      // Whole words are compared, so the top byte, which RGB24 leaves unused, has to match as
      // well.
      if (wa != wb) {
        char out[64];
        std::snprintf(out, sizeof out, "%d,%d: %08x vs %08x", x, y, wa, wb);
        return out;
      }
    }
  return "";
}

// A handle of 0 is ignored, so a pair with only one space can be released too.
void Release(Pair &p) {
  PsDestroy(p.a);
  PsDestroy(p.b);
  cairo_surface_destroy(p.viaCairo);
  cairo_surface_destroy(p.direct);
}

struct Font {
  const char *name;
  LONG color;
};
constexpr Font kFonts[] = {{"10.Helvetica", CLR_BLACK},    {"8.Helvetica Bold", CLR_BLUE},
                           {"14.Courier", CLR_DARKRED},    {"12.Courier Bold", CLR_WHITE},
                           {"9.Tms Rmn", CLR_DARKGREEN},   {"24.Helvetica", SYSCLR_WINDOW}};

const char *const kStrings[] = {
    " 7:01:13PM", "12:59:59AM", "23Sg45.3'", "ASC 29Li07.9'", "MC  0Ar00.0'", "Sidereal 13:47:02",
    "!\"#$%&'()*+,-./0123456789:;<=>?@", "ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`",
    "abcdefghijklmnopqrstuvwxyz{|}~", "Velorin", "AVAWATAY ffi fl LT", "  ", "."};

TEST(GpiDirect, StringsAndFillsLeaveTheSameBytesAsCairo) {
  for (const Font &font : kFonts) {
    Pair p = Spaces();
    ASSERT_NE(p.a, 0);
    ASSERT_NE(p.b, 0);
    for (HPS hps : {p.a, p.b}) {
      // Rows 3 to 39 counted from the bottom are rows 60 to 96 from the top, which only the second
      // clip rectangle covers; it starts at column 40, so columns 5 to 39 stay untouched.
      const RECTL band{5, 3, 200, 40}; // partly clipped away
      ASSERT_TRUE(PsFillRect(hps, &band, CLR_PALEGRAY));
      ASSERT_TRUE(PsSetFontName(hps, font.name));
      ASSERT_TRUE(GpiSetColor(hps, font.color));
      // Thirteen strings step down 8 pels each, from row 98 to row 2, closer than the larger fonts
      // are tall, so glyphs also blend over earlier text.
      LONG y = kAreaCy - 2;
      int k = 0;
      for (const char *text : kStrings) {
        static constexpr LONG kAlign[][2] = {
            {TA_LEFT, TA_TOP}, {TA_CENTER, TA_HALF}, {TA_RIGHT, TA_BASE}, {TA_LEFT, TA_BOTTOM}};
        const LONG *a = kAlign[k % 4];
        ASSERT_TRUE(GpiSetTextAlignment(hps, a[0], a[1]));
        const POINTL pt{a[0] == TA_LEFT ? 2 + k : a[0] == TA_CENTER ? kAreaCx / 2 : kAreaCx - 3, y};
        ASSERT_EQ(GpiCharStringAt(hps, &pt, static_cast<LONG>(std::strlen(text)), text), GPI_OK);
        y -= 8;
        ++k;
      }
    }
    EXPECT_EQ(FirstDifference(p), "") << font.name;
    Release(p);
  }
}

TEST(GpiDirect, TheClocksTextsNeedNoCairoContext) {
  // The texts a clock tick paints go straight into the pels; a context is
  // made only for what else is drawn, and then drawing goes on through it.
  Pair p = Spaces();
  for (HPS hps : {p.a, p.b}) {
    const RECTL all{0, 0, kAreaCx, kAreaCy};
    PsFillRect(hps, &all, SYSCLR_WINDOW);
    PsSetFontName(hps, "10.Helvetica");
    GpiSetTextAlignment(hps, TA_LEFT, TA_TOP);
    const POINTL at{3, kAreaCy - 1};
    GpiCharStringAt(hps, &at, 10, " 7:01:13PM");
  }
  // Checked before the line below is drawn, as that needs a context and the space then keeps it.
  EXPECT_EQ(gpi::Ps(p.b)->cr, nullptr);
  EXPECT_EQ(FirstDifference(p), "");
  for (HPS hps : {p.a, p.b}) {
    GpiSetColor(hps, CLR_RED);
    const POINTL from{0, 0}, to{kAreaCx - 1, kAreaCy - 1};
    GpiMove(hps, &from);
    GpiLine(hps, &to);
    const RECTL box{100, 10, 130, 50};
    // Fill and string are repeated now that a context exists, to show that both ways of drawing
    // mix in the right order on the same pels.
    PsFillRect(hps, &box, CLR_YELLOW);
    const POINTL at{60, 30};
    GpiCharStringAt(hps, &at, 9, "23Sg45.3'");
  }
  EXPECT_NE(gpi::Ps(p.b)->cr, nullptr);
  EXPECT_EQ(FirstDifference(p), "");
  Release(p);
}

// The copied text pointer is valid only during the hook call, so later code may read just the kind
// and the corners.
void KeepBox(void *context, const PsDrawnBox *box) {
  static_cast<std::vector<PsDrawnBox> *>(context)->push_back(*box);
}

TEST(GpiDirect, MonochromeImagesAndTheDrawnBoxesAreCairosToo) {
  // A ring with a bar, 13 x 11, at its own size (the wheel's symbols at
  // 96 dpi), partly clipped and partly outside the area.
  static const BYTE kRing[] = {0x0F, 0x80, 0x30, 0x60, 0x40, 0x10, 0x80, 0x08, 0x80, 0x08, 0xFF,
                               0xF8, 0x80, 0x08, 0x80, 0x08, 0x40, 0x10, 0x30, 0x60, 0x0F, 0x80};
  // Each row of 13 bits is padded to 2 bytes, so 11 rows take the 22 bytes of kRing; the first,
  // 0x0F 0x80, sets columns 4 to 8.
  const SIZEL size{13, 11};
  Pair p = Spaces();
  std::vector<PsDrawnBox> boxes[2];
  int k = 0;
  for (HPS hps : {p.a, p.b}) {
    PsSetDrawnHook(hps, KeepBox, &boxes[k++]);
    GpiSetColor(hps, CLR_DARKBLUE);
    // In turn: wholly inside the first clip rectangle; cut at its right edge after column 149;
    // beyond the area's left and bottom edges, where the clip shows nothing; and wholly inside the
    // second rectangle.
    for (const POINTL at : {POINTL{10, 80}, POINTL{145, 55}, POINTL{-4, 3}, POINTL{198, 30}}) {
      GpiMove(hps, &at);
      ASSERT_EQ(GpiImage(hps, IMGF_MONO, &size, sizeof kRing, kRing), GPI_OK);
    }
    GpiSetColor(hps, CLR_WHITE);
    const POINTL at{20, 20};
    GpiCharStringAt(hps, &at, 9, "23Sg45.3'");
  }
  EXPECT_EQ(gpi::Ps(p.b)->cr, nullptr);
  EXPECT_EQ(FirstDifference(p), "");
  // Must hold before the loop indexes both lists by the length of the first.
  ASSERT_EQ(boxes[0].size(), boxes[1].size());
  for (size_t i = 0; i < boxes[0].size(); ++i) {
    const PsDrawnBox &a = boxes[0][i], &b = boxes[1][i];
    EXPECT_EQ(std::vector<LONG>({a.kind, a.x0, a.y0, a.x1, a.y1}),
              std::vector<LONG>({b.kind, b.x0, b.y0, b.x1, b.y1}))
        << "box " << i;
  }
  Release(p);
}

TEST(GpiDirect, OnlyRgbImagesAreTakenAndAnEmptyClipDrawsNothing) {
  cairo_surface_t *argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 10);
  const cairo_rectangle_int_t all{0, 0, 10, 10};
  EXPECT_EQ(PsCreateForImage(argb, 0, 0, &all, 1, 10, 10, k96Dpi, k96Dpi), 0);
  EXPECT_EQ(PsCreateForImage(nullptr, 0, 0, &all, 1, 10, 10, k96Dpi, k96Dpi), 0);
  cairo_surface_destroy(argb);
  Pair p{Backdrop(), Backdrop(), 0, 0};
  // With no clip rectangles the calls still succeed but change no pel, so the untouched viaCairo
  // backdrop serves as the expected image and needs no space of its own.
  p.b = PsCreateForImage(p.direct, kAreaX, kAreaY, nullptr, 0, kAreaCx, kAreaCy, k96Dpi, k96Dpi);
  ASSERT_NE(p.b, 0);
  const RECTL everything{0, 0, kAreaCx, kAreaCy};
  EXPECT_TRUE(PsFillRect(p.b, &everything, CLR_BLACK));
  const POINTL at{5, 50};
  EXPECT_EQ(GpiCharStringAt(p.b, &at, 7, "Velorin"), GPI_OK);
  EXPECT_EQ(FirstDifference(p), "");
  p.a = 0;
  Release(p);
}

} // namespace
