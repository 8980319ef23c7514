// The message queue: posted against sent messages, WM_QUIT, the queue's
// size, handle checks, the headless loop ending, and procedures handed to
// the queue from another thread.

#include "win_test_support.h"

using namespace wintest;

namespace {

// Checks the order and limits of message delivery. WinSendMsg runs the receiving procedure before
// it returns, while WinPostMsg only queues, and the message is logged once Pump dispatches it.
// Most tests use object windows, which have no place on the screen, so the log holds little
// besides the messages under test. A headless queue that runs dry first asks the idle hook for
// work and otherwise ends the loop.
class Queue : public Headless {};

HWND g_other = 0;

// Sends WM_USER + 9 to g_other from inside the handling of WM_USER + 1.
MRESULT SendingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // The nested send completes before this message is recorded, so the inner message stands first
  // in the log.
  if (msg == WM_USER + 1) WinSendMsg(g_other, WM_USER + 9, 0, 0);
  return RecordingProc(hwnd, msg, mp1, mp2);
}

} // namespace

TEST_F(Queue, SentMessagesArriveAtOncePostedOnesInOrderLater) {
  HWND a = WinCreateWindow(HWND_OBJECT, "Recording", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 7, nullptr,
                           nullptr);
  ASSERT_NE(a, 0u);
  Log().clear();
  ASSERT_TRUE(WinPostMsg(a, WM_USER + 1, 11, 0));
  ASSERT_TRUE(WinPostMsg(a, WM_USER + 2, 22, 0));
  // Sent last but handled first: the two posted messages are still waiting in the queue.
  EXPECT_EQ(WinSendMsg(a, WM_USER + 3, 33, 0), 0u);
  ASSERT_EQ(Log().size(), 1u) << "the sent message is handled before WinSendMsg returns";
  EXPECT_EQ(Log()[0].msg, WM_USER + 3);
  Pump();
  ASSERT_EQ(Log().size(), 3u);
  EXPECT_EQ(Log()[1].msg, WM_USER + 1);
  EXPECT_EQ(Log()[1].mp1, 11u);
  EXPECT_EQ(Log()[2].msg, WM_USER + 2);
  EXPECT_EQ(Log()[2].mp1, 22u);
}

TEST_F(Queue, SendFromAHandlerIsHandledInsideIt) {
  ASSERT_TRUE(WinRegisterClass(hab, "Sending", SendingProc, 0, 16));
  HWND a = WinCreateWindow(HWND_OBJECT, "Sending", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr,
                           nullptr);
  g_other = WinCreateWindow(HWND_OBJECT, "Recording", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 2, nullptr,
                            nullptr);
  Log().clear();
  WinPostMsg(a, WM_USER + 1, 0, 0);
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
  WinPostMsg(a, WM_QUIT, 0, 0);
  WinPostMsg(a, WM_USER + 2, 0, 0);
  bool quit = false;
  // Pump counts dispatched messages. WM_QUIT ends the loop without being counted, which leaves 1.
  EXPECT_EQ(Pump(&quit), 1);
  EXPECT_TRUE(quit);
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].msg, WM_USER + 1) << "the message after WM_QUIT is not dispatched";
}

TEST_F(Queue, CloseByDefaultPostsQuit) {
  HWND a = WinCreateWindow(HWND_OBJECT, "Recording", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr,
                           nullptr);
  WinDefWindowProc(a, WM_CLOSE, 0, 0);
  QMSG q;
  EXPECT_FALSE(WinGetMsg(hab, &q, 0, 0, 0));
  // An empty queue would also make WinGetMsg return false, so the message itself has to be
  // checked.
  EXPECT_EQ(q.msg, WM_QUIT);
}

TEST_F(Queue, HoldsOneThousandAndTwentyFourPostedMessages) {
  HWND a = WinCreateWindow(HWND_OBJECT, "Recording", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr,
                           nullptr);
  // mp1 carries the number of the post, from 0 to 1023, so the last one that got in can be
  // recognised later.
  for (int i = 0; i < 1024; ++i) ASSERT_TRUE(WinPostMsg(a, WM_USER, i, 0)) << "post " << i;
  EXPECT_FALSE(WinPostMsg(a, WM_USER, 1024, 0));
  Log().clear();
  EXPECT_EQ(Pump(), 1024);
  // The refused post 1024 left no trace, and none of the accepted ones was lost.
  EXPECT_EQ(Log().back().mp1, 1023u);
}

TEST_F(Queue, HeadlessLoopFailsInsteadOfWaitingForever) {
  QMSG q;
  EXPECT_FALSE(WinGetMsg(hab, &q, 0, 0, 0));
  EXPECT_EQ(q.msg, WM_NULL);
}

TEST_F(Queue, IdleHookCanFeedTheLoop) {
  HWND a = WinCreateWindow(HWND_OBJECT, "Recording", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr,
                           nullptr);
  // Static, because a lambda used as a plain function pointer cannot capture locals; both are set
  // again at the start of the test.
  static HWND target;
  static int calls;
  target = a;
  calls = 0;
  PmHeadlessSetIdleHook(
      [](PVOID) -> BOOL {
        ++calls;
        // Calls 1 and 2 post WM_USER + 1 and WM_USER + 2. The third returns false and the loop
        // ends, hence 3 calls but only 2 dispatched messages.
        return calls <= 2 && WinPostMsg(target, WM_USER + calls, 0, 0);
      },
      nullptr);
  Log().clear();
  EXPECT_EQ(Pump(), 2);
  EXPECT_EQ(calls, 3);
  ASSERT_EQ(Log().size(), 2u);
  EXPECT_EQ(Log()[1].msg, WM_USER + 2);
}

TEST_F(Queue, StaleAndForeignHandlesAreRefused) {
  HWND a = WinCreateWindow(HWND_OBJECT, "Recording", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr,
                           nullptr);
  ASSERT_TRUE(WinDestroyWindow(a));
  HWND b = WinCreateWindow(HWND_OBJECT, "Recording", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr,
                           nullptr);
  ASSERT_NE(b, a) << "a new window must not take the handle of a destroyed one";
  // The destroyed window, two made-up values and the number next to a live handle; each must be
  // refused by every call below.
  const HWND bad[] = {a, 0x12345678u, 0xFFFFFFFFu, b + 1};
  for (HWND h : bad) {
    EXPECT_FALSE(WinPostMsg(h, WM_USER, 0, 0)) << std::hex << h;
    EXPECT_EQ(WinSendMsg(h, WM_USER, 0, 0), 0u);
    EXPECT_FALSE(WinIsWindow(hab, h));
    EXPECT_FALSE(WinSetWindowULong(h, 0, 1));
  }
  // b itself is valid here, so only the anchor block can be the reason for the refusal.
  EXPECT_FALSE(WinIsWindow(hab + 1, b)) << "a wrong anchor block";
  EXPECT_EQ(WinCreateMsgQueue(hab, 0), 0u) << "one queue per thread";
}

TEST_F(Queue, AsyncProcRunsAtOnce) {
  // Static for the same reason as above: the procedure has no captures and gets its number packed
  // into the pointer argument.
  static std::vector<int> ran;
  ran.clear();
  auto proc = [](PVOID arg) { ran.push_back(static_cast<int>(reinterpret_cast<intptr_t>(arg))); };
  ASSERT_TRUE(GpfInitThread(hab, hmq));
  ASSERT_TRUE(GpfExecAsyncProc(proc, reinterpret_cast<PVOID>(1), hmq));
  ASSERT_EQ(ran.size(), 1u) << "the procedure runs before the call returns";
  EXPECT_EQ(ran[0], 1);
  // The thread is prepared and the procedure is fine; the wrong queue handle alone makes the call
  // fail.
  EXPECT_FALSE(GpfExecAsyncProc(proc, nullptr, hmq + 1));
}
