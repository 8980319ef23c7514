// Desktop events as messages (close, resize, minimize and restore, keys,
// help key, mouse), message boxes, the pointer and the switch list, on the
// headless backend.
#include <cstdlib>

#include "win_test_support.h"

using namespace wintest;

namespace {

// Each test starts from a 200 x 100 top-level frame with a recording client. The base SetUp comes
// first because the frame is made through the window system, and the log is cleared only after
// Pump, so messages from creating and first painting the windows don't count in a test's checks.
class Desktop : public Headless {
protected:
  void SetUp() override {
    Headless::SetUp();
    frame = Frame(200, 100, "Recording", &client);
    Pump();
    Log().clear();
  }
  HWND frame = 0, client = 0;
};

} // namespace

TEST_F(Desktop, CloseRequestIsAWmCloseForTheClient) {
  ASSERT_TRUE(PmHeadlessClose(frame));
  EXPECT_TRUE(Log().empty()) << "posted: nothing happens until the loop runs";
  Pump();
  ASSERT_EQ(Find(WM_CLOSE).size(), 1u);
  EXPECT_EQ(Find(WM_CLOSE)[0].hwnd, client);
  EXPECT_FALSE(PmHeadlessClose(client)) << "only top-level frames get desktop events";
}

TEST_F(Desktop, AltF4IsTheSystemCloseCommand) {
  // F4 with Alt ends as one WM_CLOSE at the client. The key itself is used up on the way, so no
  // WM_CHAR is logged.
  PmHeadlessKey(frame, VK_F4, 0, KC_ALT);
  Pump();
  ASSERT_EQ(Find(WM_CLOSE, client).size(), 1u);
  EXPECT_TRUE(Find(WM_CHAR).empty());
}

TEST_F(Desktop, ResizeGivesOldAndNewSizes) {
  ASSERT_TRUE(PmHeadlessResize(frame, 300, 150));
  Pump();
  auto sizes = Find(WM_SIZE, client);
  ASSERT_EQ(sizes.size(), 1u);
  // mp1 packs the old width and height, mp2 the new ones. The client fills the whole frame, so its
  // sizes equal the frame's, with no border taken off.
  EXPECT_EQ(sizes[0].mp1, MPFROM2SHORT(200, 100));
  EXPECT_EQ(sizes[0].mp2, MPFROM2SHORT(300, 150));
  RECTL r;
  WinQueryWindowRect(client, &r);
  EXPECT_EQ(r.xRight, 300);
  EXPECT_EQ(r.yTop, 150);
  EXPECT_EQ(Find(WM_PAINT, client).size(), 1u) << "a new size paints the client again";
}

TEST_F(Desktop, MinimizeHidesTheClientAndRestoreShowsIt) {
  ASSERT_TRUE(PmHeadlessMinimize(frame));
  Pump();
  // Exactly two messages, in this order: the client is hidden first, then sized from 200 x 100 to
  // 0 x 0.
  ASSERT_EQ(Log().size(), 2u);
  EXPECT_EQ(Log()[0].msg, WM_SHOW);
  EXPECT_EQ(Log()[0].mp1, 0u);
  EXPECT_EQ(Log()[1].msg, WM_SIZE);
  EXPECT_EQ(Log()[1].mp1, MPFROM2SHORT(200, 100));
  EXPECT_EQ(Log()[1].mp2, MPFROM2SHORT(0, 0));
  EXPECT_FALSE(IsShowing(client));
  Log().clear();
  ASSERT_TRUE(PmHeadlessRestore(frame));
  Pump();
  // Only the first two messages are pinned down; others, such as a paint, may follow them.
  ASSERT_GE(Log().size(), 2u);
  EXPECT_EQ(Log()[0].msg, WM_SIZE) << "the layout is back before the client shows";
  EXPECT_EQ(Log()[0].mp1, MPFROM2SHORT(0, 0));
  EXPECT_EQ(Log()[0].mp2, MPFROM2SHORT(200, 100));
  EXPECT_EQ(Log()[1].msg, WM_SHOW);
  EXPECT_EQ(Log()[1].mp1, 1u);
  EXPECT_TRUE(IsShowing(client));
  Log().clear();
  PmHeadlessRestore(frame);
  Pump();
  EXPECT_TRUE(Find(WM_SHOW).empty()) << "restoring a restored frame does nothing";
}

TEST_F(Desktop, KeysGoToTheFocusWindow) {
  // The client is both parent and owner of the item. The owner link is what lets keys the item
  // leaves unhandled reach the client as well.
  HWND item = WinCreateWindow(client, "Recording", "", WS_VISIBLE, 0, 0, 10, 10, client, HWND_TOP,
                              5, nullptr, nullptr);
  Focus(item);
  Log().clear();
  PmHeadlessKey(frame, 0, 'a', 0);
  PmHeadlessKey(frame, VK_TAB, 0, KC_SHIFT);
  PmHeadlessKey(frame, VK_ESC, 0x1B, KC_KEYUP);
  Pump();
  auto chars = Find(WM_CHAR, item);
  ASSERT_EQ(chars.size(), 3u);
  // Masking with both flags checks two things: KC_CHAR is set and KC_VIRTUALKEY is clear, since
  // this key came with vk 0.
  EXPECT_EQ(USHORT1FROMMP(chars[0].mp1) & (KC_CHAR | KC_VIRTUALKEY), KC_CHAR);
  EXPECT_EQ(USHORT1FROMMP(chars[0].mp2), 'a');
  EXPECT_EQ(USHORT2FROMMP(chars[1].mp2), VK_TAB);
  EXPECT_TRUE(USHORT1FROMMP(chars[1].mp1) & KC_SHIFT);
  EXPECT_TRUE(USHORT1FROMMP(chars[2].mp1) & KC_KEYUP);
  // The default processing hands keys on to the owner.
  EXPECT_EQ(Find(WM_CHAR, client).size(), 3u);
  Focus(0);
  Log().clear();
  PmHeadlessKey(frame, 0, 'b', 0);
  Pump();
  EXPECT_EQ(Find(WM_CHAR, client).size(), 1u) << "no focus in the frame: its client";
}

TEST_F(Desktop, F1AsksForHelp) {
  PmHeadlessKey(frame, VK_F1, 0, 0);
  PmHeadlessKey(frame, VK_F1, 0, KC_KEYUP);
  Pump();
  // One WM_HELP for a press and a release: the release must not ask a second time.
  ASSERT_EQ(Find(WM_HELP, client).size(), 1u);
  EXPECT_EQ(USHORT1FROMMP(Find(WM_HELP)[0].mp2), CMDSRC_ACCELERATOR);
  EXPECT_TRUE(Find(WM_CHAR).empty());
}

TEST_F(Desktop, WaitPointerLastsUntilTheMouseMoves) {
  const HPOINTER wait = WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, kFalse);
  const HPOINTER arrow = WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, kFalse);
  // If the two handles were equal, the last check could not show that the pointer changed back.
  ASSERT_NE(wait, arrow);
  ASSERT_TRUE(WinSetPointer(HWND_DESKTOP, wait));
  EXPECT_EQ(Pointer(), wait);
  PmHeadlessMouseMove(frame, 50, 50);
  Pump();
  ASSERT_EQ(Find(WM_MOUSEMOVE, client).size(), 1u);
  EXPECT_EQ(Find(WM_MOUSEMOVE)[0].mp1, MPFROM2SHORT(50, 50));
  EXPECT_EQ(Pointer(), arrow);
}

TEST_F(Desktop, MessageBoxWritesTitleAndTextToStandardError) {
  testing::internal::CaptureStderr();
  const ULONG r = WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Help Not Available",
                                "Help Creation Error", 1, MB_OK | MB_MOVEABLE);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(r, MBID_OK);
  EXPECT_EQ(err, "Help Creation Error: Help Not Available\n");
  // The handle has the flag bit set but names slot 0x1234 (4660), far past the few windows made
  // here, so the lookup finds no window and the call fails.
  EXPECT_EQ(WinMessageBox(0x80001234u, HWND_DESKTOP, "x", "y", 1, MB_OK), MBID_ERROR);
}

TEST_F(Desktop, SwitchEntryNamesTheDesktopWindow) {
  SWCNTRL sw{};
  sw.hwnd = frame;
  sw.uchVisibility = SWL_VISIBLE;
  sw.fbJump = SWL_JUMPABLE;
  std::snprintf(sw.szSwtitle, sizeof sw.szSwtitle, "%s", "Velorin");
  EXPECT_NE(WinAddSwitchEntry(&sw), 0u);
  sw.hwnd = client;
  EXPECT_EQ(WinAddSwitchEntry(&sw), 0u) << "only top-level frames";
}

TEST_F(Desktop, OneWindowSystemAtATime) {
  EXPECT_EQ(WinInitialize(0), 0u);
  EXPECT_FALSE(PmSelectBackend(PM_BACKEND_SDL)) << "not while the system is in use";
  EXPECT_EQ(pm::ActiveBackend()->Which(), PM_BACKEND_HEADLESS) << "the one running";
}

namespace {

// The idle hook's script for the message-box tests: what it does at each
// call, and what it saw.
struct BoxScript {
  // Counts the calls of BoxIdle; 2 at the end means the probe and the dismissal both ran and
  // nothing more was needed.
  int step = 0;
  HWND box = 0, mainFrame = 0;
  int dismissal = 0; // 0 click on OK, 1 Esc, 2 Enter, 3 close request, 4 WM_QUIT
  ULONG buttonFace = 0, buttonEdge = 0;
  std::string title;
  SWP place{}; // the box's
};
// Global because the test registers the hook with a null argument. It must be reset before each
// box, or the script would start past step 0.
BoxScript g_box;

// Acts on the box while WinMessageBox is still waiting and the test itself is blocked. The first
// call inspects the box and tries input that must not end it; the second dismisses it.
BOOL BoxIdle(PVOID) {
  BoxScript &b = g_box;
  const int step = b.step++;
  if (step == 0) {
    // The focus lies on a child of the box, so the box is found as that child's parent.
    b.box = WinQueryWindow(WinQueryFocus(HWND_DESKTOP), QW_PARENT);
    b.title = WindowText(b.box);
    WinQueryWindowPos(b.box, &b.place);
    RECTL r;
    WinQueryWindowRect(b.box, &r);
    // For a box 200 pels wide, left is 60: the edge is read at (60, 16), the button's lower-left
    // corner, and the face at (63, 19), just inside it.
    const LONG left = (r.xRight - 80) / 2; // the 80 x 26 OK button, 16 pels up
    b.buttonEdge = PmQueryFramePel(b.box, left, 16);
    b.buttonFace = PmQueryFramePel(b.box, left + 3, 19);
    // Meanwhile time passes, and the main frame's input is dropped.
    PmHeadlessAdvance(1000);
    PmHeadlessKey(b.mainFrame, 0, 'x', 0);
    PmHeadlessClose(b.mainFrame);
    return PmHeadlessClick(b.box, 2, 2); // beside the button: nothing
  }
  if (step == 1) {
    RECTL r;
    WinQueryWindowRect(b.box, &r);
    switch (b.dismissal) {
    // The button's centre: 16 pels up plus half its height of 26 gives y = 29.
    case 0: return PmHeadlessClick(b.box, r.xRight / 2, 16 + 13);
    case 1: return PmHeadlessKey(b.box, VK_ESC, 0x1B, 0);
    case 2: return PmHeadlessKey(b.box, VK_NEWLINE, '\r', 0);
    case 3: return PmHeadlessClose(b.box);
    default: return WinPostMsg(0, WM_QUIT, 0, 0);
    }
  }
  // A third call means the dismissal did not work; step is then 3 and the test's check for 2
  // fails.
  return kFalse;
}

} // namespace

TEST_F(Desktop, OwnMessageBoxWaitsModallyUntilDismissed) {
  const char *ways[] = {"click on OK", "Esc", "Enter", "close request", "WM_QUIT"};
  for (int way = 0; way < 5; ++way) {
    Log().clear();
    g_box = BoxScript{};
    g_box.mainFrame = frame;
    g_box.dismissal = way;
    ASSERT_TRUE(PmHeadlessDrawMessageBoxes(kTrue));
    PmHeadlessSetIdleHook(BoxIdle, nullptr);
    // The interval equals the 1000 ms the hook advances the clock, so exactly one WM_TIMER falls
    // due while the box is up.
    WinStartTimer(hab, client, 1, 1000);
    HWND item = WinCreateWindow(client, "Recording", "", WS_VISIBLE, 0, 0, 5, 5, client, HWND_TOP,
                                8, nullptr, nullptr);
    Focus(item);
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, client, "Help Terminated Due to Error", "Help Error", 1,
                            MB_OK | MB_MOVEABLE),
              MBID_OK)
        << ways[way];
    EXPECT_EQ(g_box.step, 2) << ways[way] << ": ended by the second action, not the first";
    EXPECT_EQ(g_box.title, "Help Error");
    SWP owner;
    WinQueryWindowPos(frame, &owner);
    // Twice the centre is compared, to stay in whole pels. A box 101 wide on an owner at 0, 200
    // wide, sits at 49: 199 against 200, the rounding of 1 allowed here.
    EXPECT_LE(std::abs(2 * g_box.place.x + g_box.place.cx - (2 * owner.x + owner.cx)), 1)
        << "centred on the owner's frame";
    EXPECT_LE(std::abs(2 * g_box.place.y + g_box.place.cy - (2 * owner.y + owner.cy)), 1);
    EXPECT_EQ(g_box.buttonEdge, GpiColorRgb(CLR_DARKGRAY)) << ways[way];
    EXPECT_EQ(g_box.buttonFace, GpiColorRgb(CLR_PALEGRAY)) << ways[way];
    EXPECT_EQ(Find(WM_TIMER, client).size(), 1u) << "timers go on while the box waits";
    EXPECT_TRUE(Find(WM_CHAR, client).empty()) << "no input for other frames";
    EXPECT_TRUE(Find(WM_CLOSE, client).empty());
    EXPECT_FALSE(IsWindow(g_box.box)) << "the box is gone";
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), item) << "the focus is back";
    // The hook goes before WinGetMsg, so that an idle queue cannot run the script again on a
    // destroyed box.
    PmHeadlessSetIdleHook(nullptr, nullptr);
    QMSG q;
    // The result is false in every round, for WM_QUIT as for an empty queue; only q.msg tells the
    // two apart.
    const BOOL more = WinGetMsg(hab, &q, 0, 0, 0);
    if (way == 4) {
      EXPECT_FALSE(more);
      EXPECT_EQ(q.msg, WM_QUIT) << "a WM_QUIT during the box is posted again";
    } else {
      EXPECT_FALSE(more);
      EXPECT_EQ(q.msg, WM_NULL);
    }
    // Each round starts its own timer and item, so both go here; a leftover timer could upset the
    // next round's count.
    WinStopTimer(hab, client, 1);
    WinDestroyWindow(item);
  }
}
