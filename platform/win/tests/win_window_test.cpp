// The window tree: destroy order, window words, queries, z-order, texts
// and presentation parameters.
#include <unistd.h>

#include <cstring>

#include "win_test_support.h"

using namespace wintest;

namespace {

// Checks the window tree and what hangs on each window: relatives, z-order, window words, texts
// and presentation parameters. Most tests build a frame with a client and add children through
// Child, which places each new window on top of its siblings. They then query the tree directly,
// mostly without running the message loop. DestroyProc leaves its record in two parallel vectors,
// which the destroy test must clear first.
class Windows : public Headless {};

// ---- Destroy order -------------------------------------------------------------------
std::vector<HWND> g_destroyed;
// Entry i belongs to the window at position i of g_destroyed.
std::vector<bool> g_childrenAlive; // at each WM_DESTROY: are all its children still there?

MRESULT DestroyProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_DESTROY) {
    g_destroyed.push_back(hwnd);
    bool alive = true;
    for (HWND c : Children(hwnd)) alive = alive && IsWindow(c);
    g_childrenAlive.push_back(alive);
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

HWND Child(HWND parent, const char *cls, ULONG id) {
  // The parent is also the owner, and HWND_TOP puts the newest child above the earlier ones.
  return WinCreateWindow(parent, cls, "", WS_VISIBLE, 0, 0, 10, 10, parent, HWND_TOP, id, nullptr,
                         nullptr);
}

} // namespace

TEST_F(Windows, DestroySendsDestroyToEveryWindowParentsFirst) {
  ASSERT_TRUE(WinRegisterClass(hab, "D", DestroyProc, 0, 16));
  g_destroyed.clear();
  g_childrenAlive.clear();
  HWND client;
  HWND frame = Frame(100, 100, "D", &client);
  HWND c1 = Child(client, "D", 1), c2 = Child(client, "D", 2), c3 = Child(client, "D", 3);
  HWND g2 = Child(c2, "D", 4);
  Focus(g2);
  ASSERT_TRUE(WinDestroyWindow(frame));
  // The window, then each child from the top of the z-order down, each
  // followed by its own children.
  const std::vector<HWND> want{client, c3, c2, g2, c1};
  ASSERT_EQ(g_destroyed.size(), want.size()) << "frames have their own procedure";
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(g_destroyed[i], want[i]) << "position " << i;
  for (size_t i = 0; i < g_childrenAlive.size(); ++i)
    EXPECT_TRUE(g_childrenAlive[i]) << "children exist during their parent's WM_DESTROY, " << i;
  for (HWND h : {frame, client, c1, c2, c3, g2}) EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), 0u);
}

// The one window word at QWL_USER, as a pointer or a ULONG, whatever room
// the class asked for; every other index is refused.
TEST_F(Windows, OneWindowWordAtQwlUser) {
  ASSERT_TRUE(WinRegisterClass(hab, "NoWords", RecordingProc, 0, 0));
  for (const char *cls : {"Recording", "NoWords"}) {
    HWND w = WinCreateWindow(HWND_OBJECT, cls, "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr, nullptr);
    EXPECT_EQ(WinQueryWindowPtr(w, QWL_USER), nullptr) << cls << ": a new word is zero";
    EXPECT_EQ(WinQueryWindowULong(w, QWL_USER), 0u) << cls;
    ASSERT_TRUE(WinSetWindowPtr(w, QWL_USER, &cls));
    EXPECT_EQ(WinQueryWindowPtr(w, QWL_USER), static_cast<PVOID>(&cls)) << cls;
    ASSERT_TRUE(WinSetWindowULong(w, QWL_USER, 0x81020304u));
    EXPECT_EQ(WinQueryWindowULong(w, QWL_USER), 0x81020304u) << cls;
    for (LONG index : {4, -5, QWS_ID}) {
      EXPECT_FALSE(WinSetWindowULong(w, index, 1)) << cls << " " << index;
      EXPECT_FALSE(WinSetWindowPtr(w, index, &cls)) << cls << " " << index;
      EXPECT_EQ(WinQueryWindowULong(w, index), 0u) << cls << " " << index;
      EXPECT_EQ(WinQueryWindowPtr(w, index), nullptr) << cls << " " << index;
    }
    EXPECT_EQ(WinQueryWindowUShort(w, QWS_ID), 1u);
    EXPECT_EQ(WinQueryWindowUShort(w, QWL_USER), 0u) << "QWS_ID is the one short";
    WinDestroyWindow(w);
  }
}

TEST_F(Windows, RelativesAndIdentifiers) {
  HWND client;
  HWND frame = Frame(100, 100, "Recording", &client, 10004);
  HWND a = Child(client, "Recording", 21), b = Child(client, "Recording", 22),
       c = Child(client, "Recording", 23);
  EXPECT_EQ(WinQueryWindow(frame, QW_PARENT), HWND_DESKTOP);
  EXPECT_EQ(WinQueryWindow(client, QW_PARENT), frame);
  EXPECT_EQ(WinQueryWindow(client, QW_PARENT + 1), 0u) << "the parent is the one relative asked";
  EXPECT_EQ(Owner(a), client);
  EXPECT_EQ(Children(client), (std::vector<HWND>{c, b, a})) << "the newest on top";
  WinSetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
  EXPECT_EQ(Children(client), (std::vector<HWND>{a, c, b}));
  WinSetWindowPos(a, c, 0, 0, 0, 0, SWP_ZORDER);
  EXPECT_EQ(Children(client), (std::vector<HWND>{c, a, b})) << "just below c";
  WinSetWindowPos(b, 4711, 0, 0, 0, 0, SWP_ZORDER);
  EXPECT_EQ(Children(client), (std::vector<HWND>{b, c, a})) << "behind no sibling: the top";
  EXPECT_EQ(WinWindowFromID(client, 22), b);
  EXPECT_EQ(WinWindowFromID(client, 99), 0u);
  EXPECT_EQ(WinWindowFromID(frame, FID_CLIENT), client);
  EXPECT_EQ(WinQueryWindowUShort(frame, QWS_ID), 10004u);
  EXPECT_EQ(GpfGetHwndFrame(client), frame);
  EXPECT_EQ(GpfGetHwndFrame(frame), frame);
  EXPECT_EQ(GpfGetHwndFrame(b), b);
  EXPECT_EQ(WinQueryAnchorBlock(b), hab);
  EXPECT_EQ(WinQueryDesktopWindow(hab, 0), HWND_DESKTOP);
  PID pid = 0;
  TID tid = 0;
  ASSERT_TRUE(WinQueryWindowProcess(frame, &pid, &tid));
  EXPECT_EQ(pid, static_cast<PID>(getpid()));
  SWP swp;
  ASSERT_TRUE(WinQueryWindowPos(client, &swp));
  EXPECT_EQ(swp.cx, 100);
  EXPECT_EQ(swp.cy, 100);
  EXPECT_TRUE(swp.fl & SWP_SHOW);
}

TEST_F(Windows, TextsOfWindowsAndDialogItems) {
  HWND client;
  HWND frame = Frame(100, 100, "Recording", &client);
  HWND item = WinCreateWindow(client, WC_STATIC, "00:00:00", WS_VISIBLE | SS_TEXT, 0, 0, 50, 10,
                              client, HWND_TOP, 10017, nullptr, nullptr);
  ASSERT_NE(item, 0u);
  ASSERT_TRUE(WinSetDlgItemText(client, 10017, "12:34:56"));
  EXPECT_EQ(ItemText(client, 10017), "12:34:56");
  EXPECT_FALSE(WinSetDlgItemText(client, 4711, "x")) << "no such item";
  EXPECT_FALSE(WinSetDlgItemText(frame, 10017, "x")) << "the client's item, not the frame's";
  ASSERT_TRUE(WinSetWindowText(item, nullptr));
  EXPECT_EQ(WindowText(item), "");
  EXPECT_EQ(WindowText(frame), "Test");
}

namespace {

// A static text of 40 x 10 pels at (x, 10) of parent, with the colours and
// the font given (GPF_NOCOLOR and 0: none).
HWND StaticText(HWND parent, LONG x, ULONG id, LONG fgIndex, LONG bgIndex, const char *font) {
  PRESPARAM items[3];
  PRESPARAMS list{0, items};
  if (font)
    items[list.count++] = {PP_FONTNAMESIZE, static_cast<ULONG>(std::strlen(font) + 1), font};
  if (fgIndex != GPF_NOCOLOR) items[list.count++] = {PP_FOREGROUNDCOLORINDEX, 4, &fgIndex};
  if (bgIndex != GPF_NOCOLOR) items[list.count++] = {PP_BACKGROUNDCOLORINDEX, 4, &bgIndex};
  return WinCreateWindow(parent, WC_STATIC, "", WS_VISIBLE | SS_TEXT, x, 10, 40, 10, parent,
                         HWND_TOP, id, nullptr, &list);
}

} // namespace

// Presentation parameters come with the window's creation, are read back
// by WinQueryPresParam (one identifier at a time) and colour the
// window's own paint; a window without them takes the system's colours, not
// its parent's.
TEST_F(Windows, PresentationParametersAreTheWindowsOwn) {
  HWND client;
  HWND frame = Frame(100, 40, "Recording", &client);
  HWND red = StaticText(client, 0, 5, CLR_WHITE, CLR_RED, "10.Courier Bold");
  HWND plain = StaticText(red, 0, 6, GPF_NOCOLOR, GPF_NOCOLOR, nullptr);
  WinSetWindowPos(plain, 0, 20, 0, 20, 10, SWP_MOVE | SWP_SIZE);
  HWND unknown = StaticText(red, 0, 7, 99, 99, nullptr); // colour indices that do not exist
  WinSetWindowPos(unknown, 0, 10, 0, 10, 10, SWP_MOVE | SWP_SIZE);
  LONG v = 0;
  ULONG id = 0;
  const ULONG kAny = 0; // fs: inherit unless told, as the old call had it
  const struct {
    HWND hwnd;
    ULONG id1, id2, fs;
    ULONG wantSize, wantId;
    LONG wantValue;
  } cases[] = {
      {red, PP_BACKGROUNDCOLORINDEX, 0, QPF_NOINHERIT, 4, PP_BACKGROUNDCOLORINDEX, CLR_RED},
      {red, PP_FOREGROUNDCOLORINDEX, 0, kAny, 4, PP_FOREGROUNDCOLORINDEX, CLR_WHITE},
      {red, PP_FOREGROUNDCOLORINDEX, PP_BACKGROUNDCOLORINDEX, kAny, 0, 0, 0}, // one at a time
      {red, PP_FONTNAMESIZE + 1, 0, kAny, 0, 0, 0},                           // no such parameter
      {plain, PP_BACKGROUNDCOLORINDEX, 0, kAny, 0, 0, 0}, // nothing from the parent
      {client, PP_FONTNAMESIZE, 0, kAny, 0, 0, 0},
  };
  for (const auto &c : cases) {
    v = 0;
    id = 0;
    EXPECT_EQ(WinQueryPresParam(c.hwnd, c.id1, c.id2, &id, sizeof v, &v, c.fs), c.wantSize)
        << c.id1 << "/" << c.id2;
    EXPECT_EQ(id, c.wantId) << c.id1 << "/" << c.id2;
    EXPECT_EQ(v, c.wantValue) << c.id1 << "/" << c.id2;
  }
  char font[32] = {};
  EXPECT_EQ(WinQueryPresParam(red, PP_FONTNAMESIZE, 0, nullptr, sizeof font, font, 0), 16u);
  EXPECT_STREQ(font, "10.Courier Bold");
  EXPECT_EQ(WinQueryPresParam(red, PP_FONTNAMESIZE, 0, nullptr, 4, font, 0), 4u) << "cut";
  EXPECT_EQ(WinQueryPresParam(0x12345678u, PP_FONTNAMESIZE, 0, nullptr, sizeof font, font, 0), 0u);
  // The pictures: red's background; the plain child's, and the one with
  // unknown colours, the system window colour.
  const struct {
    LONG x, y;
    ULONG want;
  } pels[] = {{5, 15, GpiColorRgb(CLR_RED)},
              {15, 15, GpiColorRgb(SYSCLR_WINDOW)},
              {25, 15, GpiColorRgb(SYSCLR_WINDOW)}};
  for (const auto &p : pels)
    EXPECT_EQ(PmQueryFramePel(frame, p.x, p.y), p.want) << p.x << "," << p.y;
}
