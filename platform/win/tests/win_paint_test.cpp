// Painting: invalid areas coalescing into one WM_PAINT, synchronous paint,
// children, a changed text, clipping, hidden windows, the pictures and the device
// resolution.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <unistd.h>

#include "win_test_support.h"

using namespace wintest;

namespace {

// Checks when windows paint, how much of them, and what ends up in the picture. Evidence comes
// from two places: the message log, which RecordingProc fills and Find searches, and the frame's
// picture, read by PmQueryFramePel or saved by PmSnapshotFrame. Tests that count messages first
// pump away the paints left from creating the windows and clear the log, so the counts cover only
// the step under test. Windows of a CS_SYNCPAINT class paint inside the call that invalidates
// them, so their pels can be read without pumping; the others wait for Pump.
class Paint : public Headless {};

// Fills the paint area with the colour index in window word 0.
MRESULT FillProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg != WM_PAINT) return RecordingProc(hwnd, msg, mp1, mp2);
  RECTL r;
  HPS hps = WinBeginPaint(hwnd, 0, &r);
  // The fill covers the whole window and not just r, so only the clipping of the presentation
  // space keeps it off children and siblings. Filling r alone would hide a clipping error.
  RECTL all;
  WinQueryWindowRect(hwnd, &all);
  WinFillRect(hps, &all, static_cast<LONG>(WinQueryWindowULong(hwnd, 0)));
  WinEndPaint(hps);
  // Paint is logged by hand because it never reaches RecordingProc here. Both parameters are 0, so
  // the painted rectangle cannot be read from these entries.
  Log().push_back({hwnd, msg, 0, 0});
  return 0;
}

// Needs the "Fill" class registered first. The colour can be stored only once the window exists,
// so the invalidation afterwards repaints it in the right colour whatever was drawn during
// creation. Coordinates are relative to parent, which also becomes the owner.
HWND Filled(HWND parent, LONG x, LONG y, LONG cx, LONG cy, LONG color, ULONG id) {
  HWND h = WinCreateWindow(parent, "Fill", "", WS_VISIBLE, x, y, cx, cy, parent, HWND_TOP, id,
                           nullptr, nullptr);
  WinSetWindowULong(h, 0, static_cast<ULONG>(color));
  WinInvalidateRect(h, nullptr, kFalse);
  return h;
}

// Six digits at least, so a failed comparison reads as red, green, blue: 255 gives "0000FF". A
// 32-bit value needs eight digits at most, well within the buffer.
std::string Hex(ULONG rgb) {
  char b[16];
  std::snprintf(b, sizeof b, "%06X", rgb);
  return b;
}

// Set by the test before the client is shown again; ShowingProc reads it while handling WM_SHOW.
HWND g_inner = 0;
size_t g_innerPaintsWhenShown = 0;

// Shows g_inner while handling its own WM_SHOW, as a main window shows the
// window inside it.
MRESULT ShowingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // mp1 is non-zero when the window is being shown, so hiding it does not show the inner window.
  if (msg == WM_SHOW && mp1) {
    WinShowWindow(g_inner, kTrue);
    // Counted right after the inner WinShowWindow returns and before the outer one does, so a
    // paint that came later would leave this at 0.
    g_innerPaintsWhenShown = Find(WM_PAINT, g_inner).size();
  }
  return RecordingProc(hwnd, msg, mp1, mp2);
}

} // namespace

TEST_F(Paint, AWindowShownDuringWmShowPaintsAtItsShowingAndNotAgain) {
  ASSERT_TRUE(WinRegisterClass(hab, "Showing", ShowingProc, CS_SYNCPAINT, 16));
  HWND client;
  Frame(200, 100, "Showing", &client);
  // The client is hidden and the inner window created without WS_VISIBLE, so the inner one first
  // becomes visible inside the client's WM_SHOW.
  WinShowWindow(client, kFalse);
  g_inner = WinCreateWindow(client, "RecordingSync", "", 0, 10, 10, 50, 50, client, HWND_TOP, 5,
                            nullptr, nullptr);
  Pump();
  Log().clear();
  WinShowWindow(client, kTrue);
  EXPECT_EQ(g_innerPaintsWhenShown, 1u) << "painted before its WinShowWindow returned";
  Pump();
  EXPECT_EQ(Find(WM_PAINT, g_inner).size(), 1u) << "the outer showing does not paint it again";
  EXPECT_EQ(Find(WM_PAINT, client).size(), 1u);
}

TEST_F(Paint, InvalidationsCoalesceIntoOnePaintOfTheirUnion) {
  HWND client;
  HWND frame = Frame(200, 100, "Recording", &client);
  Pump();
  Log().clear();
  // The union takes the smallest left and bottom, 10 and 10, and the largest right and top, 60 and
  // 90. c lies inside a and must not shrink it.
  const RECTL a{10, 10, 20, 20}, b{50, 30, 60, 90}, c{15, 15, 18, 18};
  WinInvalidateRect(client, &a, kFalse);
  WinInvalidateRect(client, &b, kFalse);
  WinInvalidateRect(client, &c, kFalse);
  EXPECT_TRUE(Find(WM_PAINT).empty()) << "nothing paints before the loop runs";
  Pump();
  auto paints = Find(WM_PAINT, client);
  ASSERT_EQ(paints.size(), 1u);
  // The bounding box of the three rectangles.
  EXPECT_EQ(SHORT1FROMMP(paints[0].mp1), 10);
  EXPECT_EQ(SHORT2FROMMP(paints[0].mp1), 10);
  EXPECT_EQ(SHORT1FROMMP(paints[0].mp2), 60);
  EXPECT_EQ(SHORT2FROMMP(paints[0].mp2), 90);
  EXPECT_TRUE(Find(WM_PAINT, frame).empty());
}

TEST_F(Paint, PostedMessagesComeBeforeThePaint) {
  HWND client;
  Frame(100, 100, "Recording", &client);
  Pump();
  Log().clear();
  // Invalidated before the post, yet painted after it: the paint waits until the posted messages
  // are gone.
  WinInvalidateRect(client, nullptr, kFalse);
  WinPostMsg(client, WM_USER, 0, 0);
  Pump();
  std::vector<ULONG> order;
  // Erase messages accompany the paint and say nothing about its order, so they are left out.
  for (const Got &g : Log())
    if (g.msg != WM_ERASEBACKGROUND) order.push_back(g.msg);
  EXPECT_EQ(order, (std::vector<ULONG>{WM_USER, WM_PAINT}));
}

TEST_F(Paint, SynchronousPaintComesBeforeInvalidateReturns) {
  HWND client;
  Frame(100, 100, "RecordingSync", &client);
  Pump();
  Log().clear();
  // A null rectangle means the whole window, hence the right edge of 100 below.
  WinInvalidateRect(client, nullptr, kFalse);
  ASSERT_EQ(Find(WM_PAINT, client).size(), 1u);
  EXPECT_EQ(SHORT1FROMMP(Find(WM_PAINT)[0].mp2), 100);
  Pump();
  EXPECT_EQ(Find(WM_PAINT, client).size(), 1u) << "nothing left for the loop";
}

TEST_F(Paint, ChildrenRepaintOnlyWhenIncluded) {
  HWND client;
  Frame(200, 100, "Recording", &client);
  HWND child = WinCreateWindow(client, "Recording", "", WS_VISIBLE, 10, 10, 50, 50, client,
                               HWND_TOP, 5, nullptr, nullptr);
  Pump();
  Log().clear();
  // The last argument says whether children are invalidated too. With kFalse the child stays
  // untouched even though it lies inside the invalid area.
  WinInvalidateRect(client, nullptr, kFalse);
  Pump();
  EXPECT_EQ(Find(WM_PAINT, client).size(), 1u);
  EXPECT_TRUE(Find(WM_PAINT, child).empty());
  Log().clear();
  WinInvalidateRect(client, nullptr, kTrue);
  Pump();
  EXPECT_EQ(Find(WM_PAINT, client).size(), 1u);
  ASSERT_EQ(Find(WM_PAINT, child).size(), 1u);
  EXPECT_EQ(SHORT1FROMMP(Find(WM_PAINT, child)[0].mp2), 50) << "the whole child";
}

// A window's text repaints the whole window when it changes and nothing
// when it does not (the clock sets its texts on every tick); the parent is
// not repainted either way.
TEST_F(Paint, ATextRepaintsItsWindowOnlyWhenItChanges) {
  struct Case {
    const char *what;
    const char *from, *to; // to nullptr: no text
    size_t paints;
  };
  // The two cases with a common start fail if only the shorter length is compared. A null text
  // counts as an empty one, so going from "" to nullptr is no change.
  const Case cases[] = {
      {"a new text", "12:34:56", "12:34:57", 1},
      {"the same text", "12:34:56", "12:34:56", 0},
      {"longer, with the same start", "12:34", "12:34:56", 1},
      {"shorter, with the same start", "12:34:56", "12:34", 1},
      {"emptied", "12:34", "", 1},
      {"no text for an empty one", "", nullptr, 0},
      {"empty for an empty one", "", "", 0},
  };
  HWND client;
  Frame(200, 100, "Recording", &client);
  HWND item = WinCreateWindow(client, "Recording", "", WS_VISIBLE, 10, 10, 50, 20, client, HWND_TOP,
                              7, nullptr, nullptr);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The starting text may itself cause a paint; it is pumped and cleared away before the change
    // that is measured.
    ASSERT_TRUE(WinSetWindowText(item, c.from));
    Pump();
    Log().clear();
    ASSERT_TRUE(WinSetDlgItemText(client, 7, c.to));
    Pump();
    EXPECT_EQ(ItemText(client, 7), c.to ? c.to : "");
    const std::vector<Got> paints = Find(WM_PAINT, item);
    ASSERT_EQ(paints.size(), c.paints);
    if (c.paints) {
      // Paint rectangles are in the window's own coordinates: they start at 0, 0 although the item
      // sits at 10, 10 in the client.
      EXPECT_EQ(paints[0].mp1, MPFROM2SHORT(0, 0)) << "the whole window";
      EXPECT_EQ(paints[0].mp2, MPFROM2SHORT(50, 20)) << "the whole window";
    }
    EXPECT_TRUE(Find(WM_PAINT, client).empty());
  }
}

TEST_F(Paint, HiddenWindowsPaintWhenShown) {
  HWND client;
  Frame(100, 100, "Recording", &client);
  Pump();
  WinShowWindow(client, kFalse);
  Log().clear();
  // Invalidating a hidden window queues no paint, and it must not add a second one to the paint
  // that showing brings.
  WinInvalidateRect(client, nullptr, kFalse);
  Pump();
  EXPECT_TRUE(Find(WM_PAINT, client).empty());
  WinShowWindow(client, kTrue);
  Pump();
  EXPECT_EQ(Find(WM_PAINT, client).size(), 1u);
  ASSERT_EQ(Find(WM_SHOW, client).size(), 1u);
  EXPECT_EQ(Find(WM_SHOW, client)[0].mp1, 1u);
}

TEST_F(Paint, PicturesClipChildrenAndSiblingsAbove) {
  ASSERT_TRUE(WinRegisterClass(hab, "Fill", FillProc, CS_SYNCPAINT, 16));
  HWND client;
  HWND frame = Frame(100, 80, "Fill", &client);
  WinSetWindowULong(client, 0, static_cast<ULONG>(CLR_WHITE));
  WinInvalidateRect(client, nullptr, kFalse);
  // Origins are at the bottom left and the far edges are exclusive: x 10 with width 40 covers 10
  // to 49. Blue is created later at HWND_TOP, so it lies above red.
  HWND red = Filled(client, 10, 10, 40, 30, CLR_RED, 2);   // x 10..49, y 10..39
  HWND blue = Filled(client, 30, 20, 40, 30, CLR_BLUE, 3); // above red: x 30..69, y 20..49
  // Inside red, reaching out of it: only its part within red shows.
  Filled(red, 0, 20, 20, 20, CLR_YELLOW, 4); // x 10..29, y 30..39 of the frame
  // Reaching out of the client at the top: cut at its edge.
  Filled(client, 5, 70, 20, 20, CLR_GREEN, 5); // x 5..24, y 70..79
  Pump();
  // Repainting the parent and the lower sibling keeps what lies above them.
  WinInvalidateRect(client, nullptr, kFalse);
  WinInvalidateRect(red, nullptr, kFalse);
  // Points are chosen at overlaps and edges. Yellow starts at y 20 within red, so y 30 in the
  // frame, and would reach 49; red ends at 39, so (15, 45) shows the client. Green would reach y
  // 89, but the client ends at 79.
  struct Case {
    LONG x, y;
    ULONG want;
    const char *what;
  } cases[] = {
      {5, 5, 0xFFFFFF, "client"},       {15, 15, 0xFF0000, "red only"},
      {35, 25, 0x0000FF, "blue over red"}, {65, 45, 0x0000FF, "blue only"},
      {75, 60, 0xFFFFFF, "client again"}, {49, 10, 0xFF0000, "red's last column"},
      {15, 35, 0xFFFF00, "yellow within red"}, {15, 45, 0xFFFFFF, "yellow cut at red's edge"},
      {10, 79, 0x00FF00, "green's top row"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(Hex(PmQueryFramePel(frame, c.x, c.y)), Hex(c.want)) << c.what;
  // Raised, red is cut by blue no more, and cuts blue's paints.
  WinSetWindowPos(red, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
  // Changing the z-order alone is not relied on to redraw: red is repainted explicitly, at once
  // because its class is synchronous.
  WinInvalidateRect(red, nullptr, kFalse);
  EXPECT_EQ(Hex(PmQueryFramePel(frame, 35, 25)), Hex(0xFF0000)) << "red raised";
  WinInvalidateRect(blue, nullptr, kFalse);
  EXPECT_EQ(Hex(PmQueryFramePel(frame, 35, 25)), Hex(0xFF0000)) << "blue below red";
  // Blue goes back on top so that the move has something to uncover. It ends up at x 60 to 99, y
  // 40 to 69, clear of (35, 25).
  WinSetWindowPos(blue, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
  // Moving the upper sibling away shows the lower one again.
  WinSetWindowPos(blue, 0, 60, 40, 40, 30, SWP_MOVE);
  EXPECT_EQ(Hex(PmQueryFramePel(frame, 35, 25)), Hex(0xFF0000));
  WinShowWindow(red, kFalse);
  EXPECT_EQ(Hex(PmQueryFramePel(frame, 15, 15)), Hex(0xFFFFFF));
  EXPECT_EQ(Hex(PmQueryFramePel(frame, 15, 35)), Hex(0xFFFFFF)) << "yellow hides with red";
}

TEST_F(Paint, SnapshotsAsPngAndSvg) {
  ASSERT_TRUE(WinRegisterClass(hab, "Fill", FillProc, CS_SYNCPAINT, 16));
  HWND client;
  HWND frame = Frame(64, 48, "Fill", &client);
  WinSetWindowULong(client, 0, static_cast<ULONG>(CLR_GREEN));
  WinInvalidateRect(client, nullptr, kFalse);
  // The process id keeps test runs going on at the same time out of each other's files.
  const auto dir = std::filesystem::temp_directory_path() /
                   ("win_paint_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string png = (dir / "f.png").string(), svg = (dir / "f.svg").string();
  ASSERT_TRUE(PmSnapshotFrame(frame, png.c_str()));
  ASSERT_TRUE(PmSnapshotFrame(frame, svg.c_str()));
  EXPECT_GT(std::filesystem::file_size(png), 0u);
  EXPECT_GT(std::filesystem::file_size(svg), 0u);
  EXPECT_EQ(Hex(PmQueryFramePel(frame, 32, 24)), Hex(0x00FF00)) << "the picture is unchanged";
  // A file that cannot be written keeps the system's reason.
  const struct {
    std::string path;
    int error;
  } unwritable[] = {{(dir / "missing" / "f.png").string(), ENOENT},
                    {(dir / "missing" / "f.svg").string(), ENOENT},
                    {"/dev/full", ENOSPC},
                    {dir.string() + "/", EISDIR}};
  for (const auto &u : unwritable) {
    EXPECT_FALSE(PmSnapshotFrame(frame, u.path.c_str())) << u.path;
    // errno is checked straight after the failing call, before another call can overwrite it.
    EXPECT_EQ(errno, u.error) << u.path << ": " << std::strerror(errno);
  }
  // The path was written successfully above, so here and for the hidden frame the refusal can only
  // be due to the window.
  EXPECT_FALSE(PmSnapshotFrame(client, png.c_str())) << "only top-level frames";
  WinShowWindow(frame, kFalse);
  EXPECT_FALSE(PmSnapshotFrame(frame, png.c_str())) << "a hidden frame has no picture";
  std::filesystem::remove_all(dir);
}

TEST_F(Paint, DeviceResolutionIsTheDisplaysOr96Dpi) {
  HWND client;
  Frame(10, 10, "Recording", &client);
  HDC hdc = WinOpenWindowDC(client);
  ASSERT_NE(hdc, 0u);
  EXPECT_EQ(WinOpenWindowDC(client), hdc) << "one device context per window";
  // Two values are asked for from the horizontal resolution on, so the vertical one lands in
  // caps[1]. 96 / 0.0254 is 3779.5, rounded up.
  LONG caps[2] = {0, 0};
  ASSERT_TRUE(DevQueryCaps(hdc, CAPS_HORIZONTAL_RESOLUTION, 2, caps));
  EXPECT_EQ(caps[0], 3780) << "96 dpi = 96 / 0.0254 pels per metre, rounded";
  EXPECT_EQ(caps[1], 3780);
  // Different values for the two directions show up a mix-up between them. The context opened
  // earlier reports the new resolution without being reopened.
  ASSERT_TRUE(PmHeadlessSetResolution(4724, 3150)); // 120 dpi by 80 dpi
  LONG v = 0;
  ASSERT_TRUE(DevQueryCaps(hdc, CAPS_VERTICAL_RESOLUTION, 1, &v));
  EXPECT_EQ(v, 3150);
  ASSERT_TRUE(DevQueryCaps(hdc, CAPS_HORIZONTAL_RESOLUTION, 1, &v));
  EXPECT_EQ(v, 4724);
  PmHeadlessSetResolution(3780, 3780);
  EXPECT_FALSE(DevQueryCaps(hdc, 1, 1, &v)) << "capabilities other than 8 and 9";
  WinDestroyWindow(client);
  EXPECT_FALSE(DevQueryCaps(hdc, CAPS_HORIZONTAL_RESOLUTION, 1, &v)) << "closed with the window";
}
