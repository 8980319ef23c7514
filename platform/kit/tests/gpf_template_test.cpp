// Templates: dialog units to pels, what the building sends and in which
// order, hidden frames and clients, focus, static text and bitmap statics.
#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "gpf_internal.h"
#include "win_test_support.h"

using namespace wintest;

namespace {

constexpr ULONG kTemplate = 500;
constexpr ULONG kBitmap = 501;
constexpr USHORT kText = 510, kLogo = 511;

// A 4 x 2 bitmap: row 0 nibbles 1 2 3 4, row 1 nibbles 5 6 7 8.
const BYTE kPels[] = {0x12, 0x34, 0x56, 0x78};
const ULONG kPalette[16] = {0x000000, 0x110000, 0x220000, 0x330000, 0x440000, 0x550000,
                            0x660000, 0x770000, 0x880000, 0,        0,        0,
                            0,        0,        0,        0};

const GpfControl kControls[] = {
    {kText, "Sid Time", 4, 50, 40, 8, WS_VISIBLE | DT_LEFT | DT_VCENTER, "10.Helvetica",
     CLR_DARKBLUE, CLR_YELLOW},
    {kLogo, "#501", 50, 10, 30, 20, WS_VISIBLE | SS_BITMAP, nullptr, GPF_NOCOLOR, GPF_NOCOLOR},
};
const GpfTemplate kFrame{400,
                         "Tmpl",
                         10,
                         20,
                         100,
                         60,
                         WS_VISIBLE | FS_SIZEBORDER,
                         FCF_TITLEBAR | FCF_SYSMENU,
                         "TmplClient",
                         nullptr,
                         GPF_NOCOLOR,
                         SYSCLR_WINDOW,
                         kControls,
                         2};

MRESULT g_initResult = 0;

MRESULT ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_INITDLG) {
    Log().push_back({hwnd, msg, mp1, mp2});
    return g_initResult;
  }
  if (msg == WM_PAINT) {
    RECTL r;
    HPS hps = WinBeginPaint(hwnd, 0, &r);
    WinFillRect(hps, &r, SYSCLR_WINDOW);
    WinEndPaint(hps);
    return 0;
  }
  return RecordingProc(hwnd, msg, mp1, mp2);
}

// Sets the dialog font's metrics (pels); 0, 0: "10.Helvetica" at the
// display's resolution.
void SetDialogFont(double aveCharWidth, double charHeight) {
  pm::Kit().fontWidth = aveCharWidth;
  pm::Kit().fontHeight = charHeight;
}

class Templates : public Headless {
protected:
  void SetUp() override {
    Headless::SetUp();
    SetDialogFont(8, 16); // 2 x 2 pels per dialog unit
    PmBitmap bmp{4, 2, {}, kPels};
    for (int i = 0; i < 16; ++i) bmp.palette[i] = kPalette[i];
    ASSERT_TRUE(PmRegisterBitmap(kBitmap, &bmp));
    GpfRegisterTemplate(kTemplate, &kFrame);
    ASSERT_TRUE(WinRegisterClass(hab, "TmplClient", ClientProc, CS_SYNCPAINT, 16));
    g_initResult = 0;
  }
};

struct Place {
  LONG x, y, cx, cy;
};

Place PlaceOf(HWND h) {
  SWP swp;
  WinQueryWindowPos(h, &swp);
  return {swp.x, swp.y, swp.cx, swp.cy};
}

std::string Hex(ULONG rgb) {
  char b[16];
  std::snprintf(b, sizeof b, "%06X", rgb);
  return b;
}

} // namespace

TEST_F(Templates, DialogUnitsFollowTheDialogFont) {
  // Horizontal unit: average character width / 4; vertical: height / 8;
  // each value rounded to the nearest pel.
  struct Case {
    double width, height;
    LONG units, wantX, wantY;
  } cases[] = {
      {8, 16, 420, 840, 840}, {8, 16, 1, 2, 2},       {6, 12, 7, 11, 11}, // 10.5 -> 11
      {6, 12, 54, 81, 81},    {7, 15, 236, 413, 443},                     // 413.0, 442.5 -> 443
      {7, 15, 9, 16, 17},                                                 // 15.75, 16.875
      {6, 12, -3, -5, -5}, // -4.5 -> -5, away from zero
  };
  for (const Case &c : cases) {
    SetDialogFont(c.width, c.height);
    EXPECT_EQ(pm::DialogUnitsToPelsX(c.units), c.wantX) << c.units << " units, width " << c.width;
    EXPECT_EQ(pm::DialogUnitsToPelsY(c.units), c.wantY) << c.units << " units, height " << c.height;
  }
  SetDialogFont(0, 0);
  EXPECT_GT(pm::DialogUnitsToPelsX(100), 100) << "10.Helvetica: more than 4 pels a character";
}

TEST_F(Templates, BuildsFrameClientAndControlsInPels) {
  int params = 0;
  HWND frame = GpfCreateTemplate(kTemplate, 0, HWND_DESKTOP, HWND_DESKTOP, &params);
  ASSERT_NE(frame, 0u);
  HWND client = WinWindowFromID(frame, FID_CLIENT);
  HWND text = WinWindowFromID(client, kText), logo = WinWindowFromID(client, kLogo);
  ASSERT_NE(client, 0u);
  ASSERT_NE(text, 0u);
  ASSERT_NE(logo, 0u);
  struct Case {
    HWND h;
    Place want;
    const char *what;
  } cases[] = {
      {frame, {20, 40, 200, 120}, "frame (10, 20) 100 x 60 units"},
      {client, {0, 0, 200, 120}, "client fills the frame"},
      {text, {8, 100, 80, 16}, "text (4, 50) 40 x 8 units"},
      {logo, {100, 20, 60, 40}, "bitmap (50, 10) 30 x 20 units"},
  };
  for (const Case &c : cases) {
    const Place got = PlaceOf(c.h);
    EXPECT_EQ(got.x, c.want.x) << c.what;
    EXPECT_EQ(got.y, c.want.y) << c.what;
    EXPECT_EQ(got.cx, c.want.cx) << c.what;
    EXPECT_EQ(got.cy, c.want.cy) << c.what;
  }
  EXPECT_EQ(WinQueryWindowUShort(frame, QWS_ID), 400u);
  EXPECT_EQ(WindowText(frame), "Tmpl");
  // Built hidden: the frame and the client, although the template says visible.
  EXPECT_FALSE(Style(frame) & WS_VISIBLE);
  EXPECT_FALSE(Style(client) & WS_VISIBLE);
  EXPECT_TRUE(Style(text) & WS_VISIBLE);
  // WM_CREATE, then WM_SIZE from nothing when the frame is placed, then WM_INITDLG.
  std::vector<ULONG> order;
  for (const Got &g : Log())
    if (g.hwnd == client && (g.msg == WM_CREATE || g.msg == WM_SIZE || g.msg == WM_INITDLG))
      order.push_back(g.msg);
  ASSERT_EQ(order, (std::vector<ULONG>{WM_CREATE, WM_SIZE, WM_INITDLG}));
  EXPECT_EQ(Find(WM_SIZE, client)[0].mp1, MPFROM2SHORT(0, 0));
  EXPECT_EQ(Find(WM_SIZE, client)[0].mp2, MPFROM2SHORT(200, 120));
  EXPECT_EQ(Find(WM_INITDLG, client)[0].mp2, reinterpret_cast<MPARAM>(&params));
  EXPECT_EQ(Find(WM_INITDLG, client)[0].mp1, MPFROMHWND(text));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), text) << "WM_INITDLG gave 0: the first control";
  EXPECT_EQ(ItemText(client, kText), "Sid Time");
}

TEST_F(Templates, InitDialogAnsweringTrueKeepsTheFocus) {
  g_initResult = kTrue;
  Focus(0);
  ASSERT_NE(GpfCreateTemplate(kTemplate, 0, HWND_DESKTOP, HWND_DESKTOP, nullptr), 0u);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), 0u);
}

// Above 96 dpi a bitmap is magnified to whole squares with its steps
// smoothed: a staircase becomes a diagonal edge (no square of one colour
// where the bitmap steps), solid parts stay solid, and nothing falls
// outside the magnified bitmap.
TEST_F(Templates, BitmapStepsAreSmoothedAbove96Dpi) {
  constexpr ULONG kA = 0x123456, kB = 0xABCDEF;
  // 4 x 4: colour 1 (kA) on and below the diagonal, colour 2 (kB) above.
  const BYTE stairs[] = {0x12, 0x22, 0x11, 0x22, 0x11, 0x12, 0x11, 0x11};
  PmBitmap bmp{4, 4, {}, stairs};
  bmp.palette[1] = kA;
  bmp.palette[2] = kB;
  ASSERT_TRUE(PmRegisterBitmap(kBitmap, &bmp));
  ASSERT_TRUE(PmHeadlessSetResolution(7559, 7559)); // 192 dpi: twice the pels
  HWND frame = GpfCreateTemplate(kTemplate, 0, HWND_DESKTOP, HWND_DESKTOP, nullptr);
  HWND client = WinWindowFromID(frame, FID_CLIENT);
  WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
  WinShowWindow(client, kTrue);
  Pump();
  const Place f = PlaceOf(frame);
  LONG x0 = f.cx, y0 = f.cy, x1 = -1, y1 = -1; // the box of the bitmap's own colours
  for (LONG x = 0; x < f.cx; ++x)
    for (LONG y = 0; y < f.cy; ++y) {
      const ULONG p = PmQueryFramePel(frame, x, y);
      if (p != kA && p != kB) continue;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  ASSERT_EQ(x1 - x0 + 1, 8) << "4 pels at twice the scale";
  ASSERT_EQ(y1 - y0 + 1, 8);
  for (LONG i = -1; i <= 8; ++i) {
    const ULONG window = GpiColorRgb(SYSCLR_WINDOW);
    EXPECT_EQ(Hex(PmQueryFramePel(frame, x0 - 1, y0 + i)), Hex(window)) << "left of the box " << i;
    EXPECT_EQ(Hex(PmQueryFramePel(frame, x0 + 8, y0 + i)), Hex(window)) << "right of the box " << i;
    EXPECT_EQ(Hex(PmQueryFramePel(frame, x0 + i, y0 - 1)), Hex(window)) << "below the box " << i;
    EXPECT_EQ(Hex(PmQueryFramePel(frame, x0 + i, y0 + 8)), Hex(window)) << "above the box " << i;
  }
  // The 2 x 2 pels of bitmap pel (col, row), row 0 the top one.
  auto block = [&](int col, int row) {
    const LONG x = x0 + 2 * col, y = y1 - 2 * row;
    return std::vector<ULONG>{PmQueryFramePel(frame, x, y), PmQueryFramePel(frame, x + 1, y),
                              PmQueryFramePel(frame, x, y - 1),
                              PmQueryFramePel(frame, x + 1, y - 1)};
  };
  auto uniform = [](const std::vector<ULONG> &v) {
    return std::all_of(v.begin(), v.end(), [&](ULONG p) { return p == v[0]; });
  };
  // Each step of the staircase, on both sides of the edge.
  for (const auto &[col, row] : {std::pair{1, 0}, {2, 1}, {3, 2}, {1, 1}, {2, 2}})
    EXPECT_FALSE(uniform(block(col, row))) << "pel doubled at (" << col << ", " << row << ")";
  // Away from the edge, and at the bitmap's own square corners: exact.
  EXPECT_EQ(block(0, 3), std::vector<ULONG>(4, kA));
  EXPECT_EQ(block(0, 0), std::vector<ULONG>(4, kA));
  EXPECT_EQ(block(3, 0), std::vector<ULONG>(4, kB));
  EXPECT_EQ(block(3, 3), std::vector<ULONG>(4, kA));
  PmHeadlessSetResolution(3780, 3780);
}

TEST_F(Templates, UnknownTemplatesGiveZero) {
  EXPECT_EQ(GpfCreateTemplate(4711, 0, HWND_DESKTOP, HWND_DESKTOP, nullptr), 0u);
  EXPECT_EQ(GpfCreateTemplate(kTemplate, 1, HWND_DESKTOP, HWND_DESKTOP, nullptr), 0u)
      << "only module 0 has templates";
  static GpfTemplate noClass = kFrame; // registered by address
  noClass.clientClass = "NoSuchClass";
  GpfRegisterTemplate(kTemplate + 1, &noClass);
  EXPECT_EQ(GpfCreateTemplate(kTemplate + 1, 0, HWND_DESKTOP, HWND_DESKTOP, nullptr), 0u);
}

TEST_F(Templates, StaticsPaintTheirColoursAndBitmaps) {
  HWND frame = GpfCreateTemplate(kTemplate, 0, HWND_DESKTOP, HWND_DESKTOP, nullptr);
  HWND client = WinWindowFromID(frame, FID_CLIENT);
  WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
  WinShowWindow(client, kTrue);
  Pump();
  // The text control, (8, 100) 80 x 16: its background and some text pels.
  EXPECT_EQ(Hex(PmQueryFramePel(frame, 8, 100)), Hex(GpiColorRgb(CLR_YELLOW)));
  EXPECT_EQ(Hex(PmQueryFramePel(frame, 87, 115)), Hex(GpiColorRgb(CLR_YELLOW)));
  int ink = 0;
  for (LONG x = 8; x < 88; ++x)
    for (LONG y = 100; y < 116; ++y)
      ink += PmQueryFramePel(frame, x, y) == GpiColorRgb(CLR_DARKBLUE);
  EXPECT_GT(ink, 20) << "dark blue text on yellow";
  // The 4 x 2 bitmap centred in the 60 x 40 control at (100, 20): its
  // top-left pel at (100 + 28, 20 + 40 - 1 - 19).
  for (int col = 0; col < 4; ++col) {
    EXPECT_EQ(Hex(PmQueryFramePel(frame, 128 + col, 40)), Hex(kPalette[1 + col])) << col;
    EXPECT_EQ(Hex(PmQueryFramePel(frame, 128 + col, 39)), Hex(kPalette[5 + col])) << col;
  }
  EXPECT_EQ(Hex(PmQueryFramePel(frame, 127, 40)), Hex(GpiColorRgb(SYSCLR_WINDOW)));
  // A new text repaints the control at once.
  WinSetDlgItemText(client, kText, "");
  ink = 0;
  for (LONG x = 8; x < 88; ++x)
    for (LONG y = 100; y < 116; ++y)
      ink += PmQueryFramePel(frame, x, y) == GpiColorRgb(CLR_DARKBLUE);
  EXPECT_EQ(ink, 0);
}
