// Templates 10004 (main window) and 10038 (wheel window), the logo bitmap
// 10070 and help table 10000, registered with the window system.
#include <vector>

#include "details_text.h"
#include "gpi.h"
#include "resources.h"
#include "velorin.h"
#include "velorin_uf.h"

// Lays out the main, wheel and details windows as tables and hands them, with the help table and
// the logo, to the window layer in one call of RegisterResources. Positions are dialog units with
// y growing upward: the clock text stands at y 210, the version line at y 0. The item number in
// each row is what ties a control to the code that addresses it, so a row may move freely but its
// number may not change alone. The window and help tables have static storage; the logo is packed
// from its digits into a local buffer only while it is being registered.
const char kVersionLine[] = "v 0.9 5/93 Velorin team";

namespace {

// WS_VISIBLE is part of both styles because a control without it would be created hidden.
// DT_VCENTER keeps the text in the middle of its row when font and row height differ.
constexpr ULONG kLeft = WS_VISIBLE | DT_LEFT | DT_VCENTER;
constexpr ULONG kCentre = WS_VISIBLE | DT_CENTER | DT_VCENTER;
// Presentation Manager's form of a font name: the point size, a dot, then the face name.
const char *const kTimes12 = "12.Tms Rmn";
const char *const kTimes10 = "10.Tms Rmn";
const char *const kHelv = "10.Helvetica";
const char *const kCourier = "10.Courier Bold";

// The main window's controls, in template order: labels in the left column
// (x 2), values in the right one (x 54), the logo, the title and version.
const GpfControl kMainControls[] = {
    {kItemClock, "12:00:00AM", 8, 210, 62, 11, kCentre, kTimes12, CLR_RED, SYSCLR_WINDOW},
    {kItemSidTime, "00:00:00", 54, 202, 54, 9, kLeft, kCourier, CLR_DARKPINK, SYSCLR_WINDOW},
    {kItemMc, "00:00:00", 54, 193, 54, 9, kLeft, kCourier, CLR_DARKPINK, SYSCLR_WINDOW},
    {kItemAsc, "00:00:00", 54, 166, 54, 9, kLeft, kCourier, CLR_DARKPINK, SYSCLR_WINDOW},
    {10021, "Sid Time", 2, 202, 40, 9, kLeft, kHelv, CLR_DARKBLUE, SYSCLR_WINDOW},
    {10023, "MC", 2, 193, 18, 9, kLeft, kHelv, CLR_DARKBLUE, SYSCLR_WINDOW},
    {10024, "Asc", 2, 166, 38, 9, kLeft, kHelv, CLR_DARKBLUE, SYSCLR_WINDOW},
    {10003, "11th House", 2, 184, 50, 9, kLeft, kHelv, CLR_DARKBLUE, SYSCLR_WINDOW},
    {kItemCusp11, "00:00:00", 54, 184, 54, 9, kLeft, kCourier, CLR_DARKPINK, SYSCLR_WINDOW},
    {10031, "12th House", 2, 175, 50, 9, kLeft, kHelv, CLR_DARKBLUE, SYSCLR_WINDOW},
    {10032, "2nd House", 2, 157, 50, 9, kLeft, kHelv, CLR_DARKBLUE, SYSCLR_WINDOW},
    {10033, "3rd House", 2, 148, 50, 9, kLeft, kHelv, CLR_DARKBLUE, SYSCLR_WINDOW},
    {kItemCusp12, "00:00:00", 54, 175, 54, 9, kLeft, kCourier, CLR_DARKPINK, SYSCLR_WINDOW},
    {kItemCusp2, "00:00:00", 54, 157, 54, 9, kLeft, kCourier, CLR_DARKPINK, SYSCLR_WINDOW},
    {kItemCusp3, "00:00:00", 54, 148, 54, 9, kLeft, kCourier, CLR_DARKPINK, SYSCLR_WINDOW},
    {10018, "Sun", 2, 138, 48, 9, kLeft, kHelv, CLR_DARKBLUE, SYSCLR_WINDOW},
    {10022, "Moon", 2, 129, 48, 9, kLeft, kHelv, CLR_DARKBLUE, SYSCLR_WINDOW},
    {10039, "Mercury", 2, 120, 36, 9, kLeft, kHelv, CLR_DARKBLUE, SYSCLR_WINDOW},
    {10040, "Venus", 2, 111, 48, 9, kLeft, kHelv, CLR_DARKBLUE, SYSCLR_WINDOW},
    {10041, "Mars", 2, 102, 48, 9, kLeft, kHelv, CLR_DARKBLUE, SYSCLR_WINDOW},
    {10042, "Jupiter", 2, 93, 48, 9, kLeft, kHelv, CLR_DARKBLUE, SYSCLR_WINDOW},
    {10044, "Saturn", 2, 84, 48, 9, kLeft, kHelv, CLR_DARKBLUE, SYSCLR_WINDOW},
    {10046, "Uranus", 2, 75, 48, 9, kLeft, kHelv, CLR_DARKBLUE, SYSCLR_WINDOW},
    {10047, "Neptune", 2, 66, 48, 9, kLeft, kHelv, CLR_DARKBLUE, SYSCLR_WINDOW},
    {10048, "Pluto", 2, 57, 48, 9, kLeft, kHelv, CLR_DARKBLUE, SYSCLR_WINDOW},
    {kItemFirstBody, "00Ar00", 54, 138, 54, 9, kLeft, kCourier, CLR_DARKPINK, SYSCLR_WINDOW},
    {kItemFirstBody + 1, "00Ar00", 54, 129, 54, 9, kLeft, kCourier, CLR_DARKPINK, SYSCLR_WINDOW},
    {kItemFirstBody + 2, "00Ar00", 54, 120, 54, 9, kLeft, kCourier, CLR_DARKPINK, SYSCLR_WINDOW},
    {kItemFirstBody + 3, "00Ar00", 54, 111, 54, 9, kLeft, kCourier, CLR_DARKPINK, SYSCLR_WINDOW},
    {kItemFirstBody + 4, "00Ar00", 54, 102, 54, 9, kLeft, kCourier, CLR_DARKPINK, SYSCLR_WINDOW},
    {kItemFirstBody + 5, "00Ar00", 54, 93, 54, 9, kLeft, kCourier, CLR_DARKPINK, SYSCLR_WINDOW},
    {kItemFirstBody + 6, "00Ar00", 54, 84, 54, 9, kLeft, kCourier, CLR_DARKPINK, SYSCLR_WINDOW},
    {kItemFirstBody + 7, "00Ar00", 54, 75, 54, 9, kLeft, kCourier, CLR_DARKPINK, SYSCLR_WINDOW},
    {kItemFirstBody + 8, "00Ar00", 54, 66, 54, 9, kLeft, kCourier, CLR_DARKPINK, SYSCLR_WINDOW},
    {kItemFirstBody + 9, "00Ar00", 54, 57, 54, 9, kLeft, kCourier, CLR_DARKPINK, SYSCLR_WINDOW},
    {10067, "#10070", 10, 18, 70, 36, WS_VISIBLE | SS_BITMAP, nullptr, GPF_NOCOLOR, GPF_NOCOLOR},
    {10068, kVersionLine, 0, 0, 92, 9, kCentre, kTimes10, CLR_WHITE, CLR_DARKBLUE},
    {10069, "Velorin", 0, 9, 92, 9, kCentre, kTimes10, CLR_WHITE, CLR_DARKBLUE},
};

// The class name must equal the one CreateMainWindow registers. The control count is computed from
// the array, so a new row in kMainControls needs no change here. The value column ends at x 54 +
// 54 = 108, which is where the wheel template starts; widening the values means moving the wheel
// too.
const GpfTemplate kMainTemplate = {
    ID_MAINWINDOW, "Velorin", 0, 1, 420, 236,
    WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_SIZEBORDER,
    FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_NOBYTEALIGN,
    "MainWindow", nullptr, GPF_NOCOLOR, SYSCLR_WINDOW,
    kMainControls, sizeof kMainControls / sizeof kMainControls[0],
};

// The wheel window: a thin-bordered child without title bar, right of the
// value column.
const GpfTemplate kWheelTemplate = {
    ID_WNDWHEEL, nullptr, 108, 0, 308, 224,
    WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | WS_SYNCPAINT | FS_BORDER,
    FCF_NOBYTEALIGN,
    "WndWheel", "10.Courier Bold", CLR_BLACK, GPF_NOCOLOR,
    nullptr, 0,
};

// The details window: two columns of text rows, headings in blue; its own
// frame, placed beside the main window when it is first shown.
constexpr SHORT kDetailsRowsTop = 157; // dialog units: the first row's y
// Equal to the row height of 9, so rows touch without overlapping. Row 17 lies at 157 - 9 * 17 =
// 4; a row 18 would fall to -5, below the window's lower edge.
constexpr SHORT kDetailsRowStep = 9;
// Builds both columns in one array: the left column takes elements 0 to kDetailsRows - 1, the
// right one the next kDetailsRows. The array is static because the template keeps only a pointer
// to it.
const GpfControl *DetailsControls() {
  static GpfControl rows[2 * kDetailsRows];
  for (int r = 0; r < kDetailsRows; ++r) {
    const SHORT y = static_cast<SHORT>(kDetailsRowsTop - kDetailsRowStep * r);
    // The left column's second heading follows the first heading and kBodyCount rows, so it moves
    // with the number of bodies. The right column's is counted from the end instead and always
    // leaves four rows beneath it.
    const bool leftHeading = r == 0 || r == 1 + kBodyCount;
    const bool rightHeading = r == 0 || r == kDetailsRows - 5;
    // Item numbers run upward from the column's base, so the numbers base to base + kDetailsRows -
    // 1 must stay free of other items. The left column ends at x 4 + 176 = 180, four units before
    // the right one begins.
    rows[r] = {static_cast<USHORT>(kItemDetailsLeft + r), "", 4, y, 176, 9, kLeft,
               leftHeading ? kCourier : "10.Courier", leftHeading ? CLR_DARKBLUE : CLR_DARKPINK,
               SYSCLR_WINDOW};
    rows[kDetailsRows + r] = {static_cast<USHORT>(kItemDetailsRight + r), "", 184, y, 230,
                              9, kLeft, rightHeading ? kCourier : "10.Courier",
                              rightHeading ? CLR_DARKBLUE : CLR_DARKPINK, SYSCLR_WINDOW};
  }
  return rows;
}

// Windows 10000, 10004 and 10038 use subtable 10000 and extended help
// panel 10000; the subtable maps item 10000 to panel 10000.
const HELPSUBITEM kHelpItems[] = {{10000, PANEL_GENERAL}};
// The 1 is the number of rows in kHelpItems and has to grow with it.
const HELPSUBTABLE kHelpSubtables[] = {{10000, kHelpItems, 1}};
const HELPTABLEENTRY kHelpEntries[] = {
    {10000, 10000, PANEL_GENERAL},
    {ID_MAINWINDOW, 10000, PANEL_GENERAL},
    {ID_WNDWHEEL, 10000, PANEL_GENERAL},
    {ID_DETAILS, 10000, PANEL_GENERAL},
};
// Both counts are written by hand: a window added to kHelpEntries without raising the 4 would lie
// outside the table's stated length.
const HELPTABLE kHelpTable = {kHelpEntries, 4, kHelpSubtables, 1};

// Takes 0 to 9 and lower-case a to f only, without a check: 'b' gives 98 - 97 + 10 = 11, while a
// capital 'B' would give -21.
int HexDigit(char c) { return c <= '9' ? c - '0' : c - 'a' + 10; }

} // namespace

// Does its work on the first call and returns at once on later ones. It has to run before a window
// is created from one of these template numbers.
void RegisterResources() {
  static bool done = false;
  if (done) return;
  done = true;
  GpfRegisterTemplate(ID_MAINWINDOW, &kMainTemplate);
  GpfRegisterTemplate(ID_WNDWHEEL, &kWheelTemplate);
  // A local static, since its rows come from a function call rather than a constant table, and its
  // address must stay valid after this function returns.
  static const GpfTemplate details = {
      ID_DETAILS, "Velorin Details", 0, 0, 420, 185,
      WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_SIZEBORDER,
      FCF_TITLEBAR | FCF_SYSMENU | FCF_NOBYTEALIGN,
      "DetailsWindow", nullptr, GPF_NOCOLOR, SYSCLR_WINDOW,
      DetailsControls(), 2 * kDetailsRows,
  };
  GpfRegisterTemplate(ID_DETAILS, &details);
  PmRegisterHelpTable(ID_HELPTABLE, &kHelpTable);

  // The logo: nibble i of the pels takes colour index i of our palette.
  std::vector<BYTE> pels(kLogoHeight * (kLogoWidth / 2));
  // Packs two pels into a byte, the left one in the high nibble: digits '3' and 'b' become 0x3b. A
  // row takes 96 / 2 = 48 bytes, so pels 10 and 11 of row 2 go to byte 2 * 48 + 5 = 101. The step
  // of two needs an even kLogoWidth, and each row string must hold kLogoWidth digits.
  for (int y = 0; y < kLogoHeight; ++y)
    for (int x = 0; x < kLogoWidth; x += 2)
      pels[y * (kLogoWidth / 2) + x / 2] = static_cast<BYTE>(
          HexDigit(kLogoRows[y][x]) << 4 | HexDigit(kLogoRows[y][x + 1]));
  // The bitmap borrows the storage of pels, so the vector must not be resized or destroyed before
  // the registration below.
  PmBitmap logo{kLogoWidth, kLogoHeight, {}, pels.data()};
  // The loop must come before the two assignments that follow. Index 0 and CLR_NEUTRAL are
  // background and foreground colours in Presentation Manager rather than fixed ones, so the
  // logo's entries for them are overwritten with plain black and white.
  for (int i = 0; i < 16; ++i) logo.palette[i] = GpiColorRgb(i);
  logo.palette[0] = GpiColorRgb(CLR_BLACK);
  logo.palette[CLR_NEUTRAL] = GpiColorRgb(CLR_WHITE);
  PmRegisterBitmap(ID_LOGO, &logo);
}
