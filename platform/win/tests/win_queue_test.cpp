// The message queue: posted against sent messages, WM_QUIT, the queue's
// size, handle checks, the headless loop ending, and procedures handed to
// the queue from another thread.

#include "win_test_support.h"

using namespace wintest;

namespace {

// Checks the order in which messages reach a window procedure and what the queue refuses. The
// windows are mostly children of HWND_OBJECT, which are never painted, so the log holds just what
// a test sends or posts once it has been cleared. WinSendMsg calls the procedure directly, while
// WinPostMsg only stores the message until Pump fetches and dispatches it; Pump returns how many
// it dispatched. The session in hab and hmq has to exist before any window is made.
class Queue : public Headless {};

// Must hold a live window before WM_USER + 1 is dispatched to SendingProc.
HWND g_other = 0;

// Sends WM_USER + 9 to g_other from inside the handling of WM_USER + 1.
MRESULT SendingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_USER + 1) WinSendMsg(g_other, WM_USER + 9, 0, 0);
  return RecordingProc(hwnd, msg, mp1, mp2);
}

} // namespace

TEST_F(Queue, SentMessagesArriveAtOncePostedOnesInOrderLater) {
  HWND a = WinCreateWindow(HWND_OBJECT, "Recording", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 7, nullptr,
                           nullptr);
  ASSERT_NE(a, 0u);
  // Drops whatever creating the window logged, so the indices below start at 0.
  Log().clear();
  ASSERT_TRUE(WinPostMsg(a, WM_USER + 1, 11, 0));
  ASSERT_TRUE(WinPostMsg(a, WM_USER + 2, 22, 0));
  EXPECT_EQ(WinSendMsg(a, WM_USER + 3, 33, 0), 0u);
  ASSERT_EQ(Log().size(), 1u) << "the sent message is handled before WinSendMsg returns";
  EXPECT_EQ(Log()[0].msg, WM_USER + 3);
  Pump();
  // The log was not cleared after the send, so entry 0 is still the sent message and the posted
  // ones follow it.
  ASSERT_EQ(Log().size(), 3u);
  EXPECT_EQ(Log()[1].msg, WM_USER + 1);
  EXPECT_EQ(Log()[1].mp1, 11u);
  EXPECT_EQ(Log()[2].msg, WM_USER + 2);
  EXPECT_EQ(Log()[2].mp1, 22u);
}

TEST_F(Queue, SendFromAHandlerIsHandledInsideIt) {
  ASSERT_TRUE(WinRegisterClass(hab, "Sending", SendingProc, 0, 16));
  HWND a =
      WinCreateWindow(HWND_OBJECT, "Sending", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr, nullptr);
  g_other = WinCreateWindow(HWND_OBJECT, "Recording", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 2, nullptr,
                            nullptr);
  Log().clear();
  WinPostMsg(a, WM_USER + 1, 0, 0);
  // Already waiting when the nested send happens, yet handled after it: a send does not go through
  // the queue.
  WinPostMsg(a, WM_USER + 2, 0, 0);
  Pump();
  // The nested send is recorded first: SendingProc records after sending.
  ASSERT_EQ(Log().size(), 3u);
  EXPECT_EQ(Log()[0].msg, WM_USER + 9);
  EXPECT_EQ(Log()[0].hwnd, g_other);
  EXPECT_EQ(Log()[1].msg, WM_USER + 1);
  EXPECT_EQ(Log()[2].msg, WM_USER + 2);
}

TEST_F(Queue, QuitEndsTheLoopWhileOtherMessagesWait) {
  HWND a = WinCreateWindow(HWND_OBJECT, "Recording", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr,
                           nullptr);
  Log().clear();
  WinPostMsg(a, WM_USER + 1, 0, 0);
  // WM_QUIT keeps its place among the posted messages: the one before it is still dispatched, the
  // one after it is not. It is not counted itself, so Pump returns 1.
  WinPostMsg(a, WM_QUIT, 0, 0);
  WinPostMsg(a, WM_USER + 2, 0, 0);
  bool quit = false;
  EXPECT_EQ(Pump(&quit), 1);
  EXPECT_TRUE(quit);
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].msg, WM_USER + 1) << "the message after WM_QUIT is not dispatched";
}

TEST_F(Queue, CloseByDefaultPostsQuit) {
  HWND a = WinCreateWindow(HWND_OBJECT, "Recording", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr,
                           nullptr);
  // The default handling only posts WM_QUIT, so it has to be fetched. WinGetMsg then returns false
  // but still fills in q.
  WinDefWindowProc(a, WM_CLOSE, 0, 0);
  QMSG q;
  EXPECT_FALSE(WinGetMsg(hab, &q, 0, 0, 0));
  EXPECT_EQ(q.msg, WM_QUIT);
}

TEST_F(Queue, HoldsOneThousandAndTwentyFourPostedMessages) {
  HWND a = WinCreateWindow(HWND_OBJECT, "Recording", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr,
                           nullptr);
  // mp1 numbers the posts from 0 to 1023. The next one, 1024, is refused and displaces nothing:
  // the last message handled is still 1023.
  for (int i = 0; i < 1024; ++i) ASSERT_TRUE(WinPostMsg(a, WM_USER, i, 0)) << "post " << i;
  EXPECT_FALSE(WinPostMsg(a, WM_USER, 1024, 0));
  Log().clear();
  EXPECT_EQ(Pump(), 1024);
  EXPECT_EQ(Log().back().mp1, 1023u);
}

TEST_F(Queue, HeadlessLoopFailsInsteadOfWaitingForever) {
  QMSG q;
  EXPECT_FALSE(WinGetMsg(hab, &q, 0, 0, 0));
  // WinGetMsg returns false for WM_QUIT as well; q.msg tells the two apart, WM_NULL meaning that
  // nothing can arrive any more.
  EXPECT_EQ(q.msg, WM_NULL);
}

TEST_F(Queue, IdleHookCanFeedTheLoop) {
  HWND a = WinCreateWindow(HWND_OBJECT, "Recording", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr,
                           nullptr);
  // The hook is a lambda without captures, as a plain function pointer needs, so it reaches these
  // through static storage. They are set anew because statics outlive a run of the test.
  static HWND target;
  static int calls;
  target = a;
  calls = 0;
  PmHeadlessSetIdleHook(
      [](PVOID) -> BOOL {
        ++calls;
        // True means that the hook has supplied work and the loop should look again. Calls 1 and 2
        // post WM_USER + 1 and WM_USER + 2; call 3 posts nothing and returns false, which ends the
        // loop. That makes two messages from three calls.
        return calls <= 2 && WinPostMsg(target, WM_USER + calls, 0, 0);
      },
      nullptr);
  Log().clear();
  EXPECT_EQ(Pump(), 2);
  EXPECT_EQ(calls, 3);
  ASSERT_EQ(Log().size(), 2u);
  EXPECT_EQ(Log()[1].msg, WM_USER + 2);
}

// A destroyed window's handle, made-up numbers, the next handle not yet
// made and a window of an earlier session: every call refuses them and
// changes nothing.
TEST_F(Queue, StaleAndForeignHandlesAreRefused) {
  auto object = [&] {
    return WinCreateWindow(HWND_OBJECT, "Recording", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr,
                           nullptr);
  };
  HWND a = object();
  ASSERT_TRUE(WinDestroyWindow(a));
  HWND b = object();
  ASSERT_NE(b, a) << "a new window must not take the handle of a destroyed one";
  // A marker: if one of the refused calls below reached b by mistake, the 7 would be overwritten
  // or b destroyed.
  WinSetWindowULong(b, QWL_USER, 7);
  // b + 1 guards against a check that only compares with the highest handle given out so far.
  const HWND bad[] = {a, 0x12345678u, 0xFFFFFFFFu, b + 1, 0x80000000u};
  for (HWND h : bad) {
    SCOPED_TRACE(testing::Message() << std::hex << h);
    RECTL r{0, 0, 1, 1};
    SWP swp{};
    EXPECT_FALSE(WinPostMsg(h, WM_USER, 0, 0));
    EXPECT_EQ(WinSendMsg(h, WM_USER, 0, 0), 0u);
    EXPECT_EQ(WinQueryAnchorBlock(h), 0u);
    EXPECT_FALSE(WinSetWindowULong(h, QWL_USER, 1));
    EXPECT_FALSE(WinSetWindowPtr(h, QWL_USER, &r));
    EXPECT_EQ(WinQueryWindowPtr(h, QWL_USER), nullptr);
    EXPECT_FALSE(WinSetWindowText(h, "x"));
    EXPECT_FALSE(WinSetWindowPos(h, HWND_TOP, 0, 0, 5, 5, SWP_SIZE | SWP_SHOW));
    EXPECT_FALSE(WinQueryWindowPos(h, &swp));
    EXPECT_FALSE(WinShowWindow(h, kTrue));
    EXPECT_FALSE(WinInvalidateRect(h, &r, kFalse));
    EXPECT_EQ(WinBeginPaint(h, 0, &r), 0u);
    EXPECT_EQ(WinStartTimer(hab, h, 1, 10), 0u);
    EXPECT_EQ(WinQueryWindow(h, QW_PARENT), 0u);
    EXPECT_EQ(WinWindowFromID(h, 1), 0u);
    EXPECT_EQ(WinCreateWindow(h, "Recording", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr, nullptr),
              0u)
        << "as a parent";
    EXPECT_FALSE(WinDestroyWindow(h));
  }
  EXPECT_EQ(WinQueryWindowULong(b, QWL_USER), 7u) << "the live window is untouched";
  EXPECT_EQ(WinCreateMsgQueue(hab, 0), 0u) << "one queue per thread";
  // A new session does not hand out the handles of the last one again.
  ASSERT_TRUE(WinDestroyMsgQueue(hmq));
  // The queue goes before the session it belongs to. b is deliberately left alive until here, so
  // that its handle is stale only because the session ended.
  ASSERT_TRUE(WinTerminate(hab));
  hab = WinInitialize(0);
  hmq = WinCreateMsgQueue(hab, 0);
  // The new session needs the class registered again before object() can use it.
  ASSERT_TRUE(WinRegisterClass(hab, "Recording", RecordingProc, 0, 16));
  HWND c = object();
  EXPECT_EQ(WinQueryAnchorBlock(b), 0u) << "a window of the session before";
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
}

// A handle is never made again, past 16 bits of slots too: destroying a
// late window leaves the early one whose slot number it shares in its low
// bits alone.
TEST_F(Queue, HandlesPastSixteenBitsStayApart) {
  auto object = [&] {
    return WinCreateWindow(HWND_OBJECT, "Recording", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr,
                           nullptr);
  };
  HWND early = object();
  WinSetWindowULong(early, QWL_USER, 42);
  HWND late = 0;
  // Handles are made and destroyed until one repeats the low 16 bits of early. There are 65536
  // such values, which bounds the loop. The match leaves by break, before the destroy, so late is
  // still alive afterwards.
  for (int i = 0; i < 0x10000; ++i) {
    late = object();
    if ((late & 0xFFFF) == (early & 0xFFFF)) break;
    ASSERT_TRUE(WinDestroyWindow(late)) << i;
  }
  // Also catches the loop running out without a match, in which case the rest would prove nothing.
  ASSERT_EQ(late & 0xFFFF, early & 0xFFFF);
  ASSERT_NE(late, early);
  ASSERT_TRUE(WinDestroyWindow(late));
  // A lookup by the low bits alone would have destroyed early instead of late, and the 42 would be
  // gone.
  EXPECT_EQ(WinQueryWindowULong(early, QWL_USER), 42u) << "the early window lives on";
  EXPECT_EQ(WinQueryWindowULong(late, QWL_USER), 0u);
}

TEST_F(Queue, AsyncProcRunsAtOnce) {
  // Static so that the lambda without captures can reach it, and cleared because it keeps its
  // contents between runs.
  static std::vector<int> ran;
  ran.clear();
  // The pointer argument carries a small number, not an address, so it is turned back into an
  // integer and never dereferenced.
  auto proc = [](PVOID arg) { ran.push_back(static_cast<int>(reinterpret_cast<intptr_t>(arg))); };
  ASSERT_TRUE(GpfInitThread(hab, hmq));
  ASSERT_TRUE(GpfExecAsyncProc(proc, reinterpret_cast<PVOID>(1), hmq));
  ASSERT_EQ(ran.size(), 1u) << "the procedure runs before the call returns";
  EXPECT_EQ(ran[0], 1);
  // A number that is not the queue's handle is refused.
  EXPECT_FALSE(GpfExecAsyncProc(proc, nullptr, hmq + 1));
}
