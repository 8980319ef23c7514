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
    // Walks from the topmost child down to the lowest. A single dead child turns the result false
    // for good, and a window without children counts as true.
    for (HWND c = WinQueryWindow(hwnd, QW_TOP); c; c = WinQueryWindow(c, QW_NEXT))
      alive = alive && WinIsWindow(WinQueryAnchorBlock(hwnd), c);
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
  // From the top down the order is now c3, c2, c1, the reverse of their creation; the expected
  // destroy order follows from it.
  HWND c1 = Child(client, "D", 1), c2 = Child(client, "D", 2), c3 = Child(client, "D", 3);
  HWND g2 = Child(c2, "D", 4);
  // The focus sits on the deepest window, so destroying the frame must also clear it.
  WinSetFocus(HWND_DESKTOP, g2);
  ASSERT_TRUE(WinDestroyWindow(frame));
  // The window, then each child from the top of the z-order down, each
  // followed by its own children.
  const std::vector<HWND> want{client, c3, c2, g2, c1};
  // Six windows go but five are recorded: the frame does not run DestroyProc.
  ASSERT_EQ(g_destroyed.size(), want.size()) << "frames have their own procedure";
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(g_destroyed[i], want[i]) << "position " << i;
  for (size_t i = 0; i < g_childrenAlive.size(); ++i)
    EXPECT_TRUE(g_childrenAlive[i]) << "children exist during their parent's WM_DESTROY, " << i;
  for (HWND h : {frame, client, c1, c2, c3, g2}) EXPECT_FALSE(WinIsWindow(hab, h));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), 0u);
}

// The window word at QWL_USER, as a pointer or a ULONG, where the class
// reserved the bytes; every other index is refused.
TEST_F(Windows, WindowWordIsTheOneTheClassReserved) {
  // Four bytes hold a ULONG but not a pointer of eight bytes, so on this class only the ULONG form
  // may succeed.
  ASSERT_TRUE(WinRegisterClass(hab, "FourBytes", RecordingProc, 0, 4));
  struct Case {
    const char *cls;
    LONG index;
    bool ulongOk, ptrOk;
  } cases[] = {{"Recording", QWL_USER, true, true}, {"Recording", 4, false, false},
               {"Recording", -5, false, false},     {"FourBytes", QWL_USER, true, false}};
  for (const Case &c : cases) {
    HWND w = WinCreateWindow(HWND_OBJECT, c.cls, "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr,
                             nullptr);
    EXPECT_EQ(WinQueryWindowULong(w, c.index), 0u) << "a new word is zero";
    EXPECT_EQ(WinQueryWindowPtr(w, c.index), nullptr);
    EXPECT_EQ(WinSetWindowULong(w, c.index, 0x01020304u) != 0, c.ulongOk) << c.cls << c.index;
    EXPECT_EQ(WinSetWindowPtr(w, c.index, &cases) != 0, c.ptrOk) << c.cls << c.index;
    // Read after both forms were set at the same index: the pointer has not overwritten the ULONG,
    // so the two are kept apart. A refused index goes on reading as zero.
    EXPECT_EQ(WinQueryWindowULong(w, c.index), c.ulongOk ? 0x01020304u : 0u);
    EXPECT_EQ(WinQueryWindowPtr(w, c.index), c.ptrOk ? static_cast<PVOID>(&cases) : nullptr);
    EXPECT_EQ(WinQueryWindowUShort(w, QWS_ID), 1u);
    WinDestroyWindow(w);
  }
  // 65 extra bytes are more than a class may reserve, so the registration itself fails.
  EXPECT_FALSE(WinRegisterClass(hab, "TooBig", RecordingProc, 0, 65));
}

TEST_F(Windows, RelativesAndIdentifiers) {
  HWND client;
  HWND frame = Frame(100, 100, "Recording", &client, 10004);
  HWND a = Child(client, "Recording", 21), b = Child(client, "Recording", 22),
       c = Child(client, "Recording", 23);
  EXPECT_EQ(WinQueryWindow(frame, QW_PARENT), HWND_DESKTOP);
  EXPECT_EQ(WinQueryWindow(client, QW_PARENT), frame);
  EXPECT_EQ(WinQueryWindow(a, QW_OWNER), client);
  EXPECT_EQ(WinQueryWindow(client, QW_TOP), c);
  EXPECT_EQ(WinQueryWindow(client, QW_BOTTOM), a);
  // QW_NEXT goes down the z-order and QW_PREV goes up; from the top the children are c, b, a.
  EXPECT_EQ(WinQueryWindow(b, QW_NEXT), a);
  EXPECT_EQ(WinQueryWindow(b, QW_PREV), c);
  // Only SWP_ZORDER is given, so the zero position and size are ignored.
  WinSetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
  EXPECT_EQ(WinQueryWindow(client, QW_TOP), a);
  // A sibling in place of HWND_TOP means directly below it: a, c, b becomes c, a, b.
  WinSetWindowPos(a, c, 0, 0, 0, 0, SWP_ZORDER);
  EXPECT_EQ(WinQueryWindow(c, QW_NEXT), a) << "just below c";
  EXPECT_EQ(WinWindowFromID(client, 22), b);
  EXPECT_EQ(WinWindowFromID(client, 99), 0u);
  EXPECT_EQ(WinWindowFromID(frame, FID_CLIENT), client);
  EXPECT_EQ(WinQueryWindowUShort(frame, QWS_ID), 10004u);
  EXPECT_EQ(GpfGetHwndFrame(client), frame);
  EXPECT_EQ(GpfGetHwndFrame(frame), frame);
  // A window that is neither a frame nor a frame's client is returned as it is.
  EXPECT_EQ(GpfGetHwndFrame(b), b);
  EXPECT_EQ(WinQueryAnchorBlock(b), hab);
  EXPECT_EQ(WinQueryDesktopWindow(hab, 0), HWND_DESKTOP);
  PID pid = 0;
  TID tid = 0;
  ASSERT_TRUE(WinQueryWindowProcess(frame, &pid, &tid));
  EXPECT_EQ(pid, static_cast<PID>(getpid()));
  SWP swp;
  ASSERT_TRUE(WinQueryWindowPos(client, &swp));
  // The client has the full size asked for the frame, with no border taken off.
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
  char buf[32];
  ASSERT_TRUE(WinSetDlgItemText(client, 10017, "12:34:56"));
  // The result counts the characters without the closing zero.
  EXPECT_EQ(WinQueryDlgItemText(client, 10017, sizeof buf, buf), 8u);
  EXPECT_STREQ(buf, "12:34:56");
  EXPECT_FALSE(WinSetDlgItemText(client, 4711, "x")) << "no such item";
  // Of the 4 bytes one goes to the closing zero, which leaves room for the 3 characters "12:".
  EXPECT_EQ(WinQueryWindowText(item, 4, buf), 3) << "cut to the buffer";
  EXPECT_STREQ(buf, "12:");
  WinQueryWindowText(frame, sizeof buf, buf);
  EXPECT_STREQ(buf, "Test");
}

TEST_F(Windows, PresentationParametersInheritUnlessTold) {
  HWND client;
  Frame(100, 100, "Recording", &client);
  HWND child = Child(client, "Recording", 5);
  const LONG red = CLR_RED, white = CLR_WHITE, rgb = 0x123456;
  ASSERT_TRUE(WinSetPresParam(client, PP_BACKGROUNDCOLORINDEX, sizeof red, &red));
  // Fifteen characters and the closing zero make 16 bytes.
  ASSERT_TRUE(WinSetPresParam(client, PP_FONTNAMESIZE, 16, "10.Courier Bold"));
  LONG v = 0;
  ULONG id = 0;
  // The child has no parameters of its own, so the value comes from the client. The result is the
  // number of bytes stored, 4 for a LONG, and id tells which parameter was found.
  EXPECT_EQ(WinQueryPresParam(child, PP_BACKGROUNDCOLORINDEX, 0, &id, sizeof v, &v, 0), 4u);
  EXPECT_EQ(v, CLR_RED);
  EXPECT_EQ(id, PP_BACKGROUNDCOLORINDEX);
  // Without inheritance only the child itself is searched, and 0 means nothing was found.
  EXPECT_EQ(WinQueryPresParam(child, PP_BACKGROUNDCOLORINDEX, 0, &id, sizeof v, &v,
                              QPF_NOINHERIT),
            0u);
  EXPECT_EQ(WinQueryPresParam(child, PP_BACKGROUNDCOLORINDEX, 0, &id, sizeof v, &v,
                              QPF_ID1COLORINDEX),
            4u);
  EXPECT_EQ(static_cast<ULONG>(v), GpiColorRgb(CLR_RED)) << "an index given as its colour";
  // On one window the first identifier wins; a nearer window wins over a farther one.
  ASSERT_TRUE(WinSetPresParam(child, PP_BACKGROUNDCOLOR, sizeof rgb, &rgb));
  // The index is asked for first but only the client has it. The child's own colour is nearer and
  // wins, so the search tries both identifiers on one window before it moves on to the next.
  EXPECT_EQ(WinQueryPresParam(child, PP_BACKGROUNDCOLORINDEX, PP_BACKGROUNDCOLOR, &id, sizeof v,
                              &v, 0),
            4u);
  EXPECT_EQ(id, PP_BACKGROUNDCOLOR);
  ASSERT_TRUE(WinSetPresParam(child, PP_BACKGROUNDCOLORINDEX, sizeof white, &white));
  // Now the child has both parameters, so the order of the identifiers decides and the index is
  // returned.
  WinQueryPresParam(child, PP_BACKGROUNDCOLORINDEX, PP_BACKGROUNDCOLOR, &id, sizeof v, &v, 0);
  EXPECT_EQ(id, PP_BACKGROUNDCOLORINDEX);
  EXPECT_EQ(v, CLR_WHITE);
  char font[32] = {};
  // A caller that does not need the identifier passes null for it; the 16 bytes include the
  // closing zero.
  EXPECT_EQ(WinQueryPresParam(child, PP_FONTNAMESIZE, 0, nullptr, sizeof font, font, 0), 16u);
  EXPECT_STREQ(font, "10.Courier Bold");
  EXPECT_FALSE(WinSetPresParam(child, 99, sizeof v, &v));
}
