// Timers: WM_TIMER through the queue at the interval, one waiting at most,
// stopped by WinStopTimer and by destroying the window.
#include "win_test_support.h"

using namespace wintest;

namespace {

class Timers : public Headless {
protected:
  void SetUp() override {
    Headless::SetUp();
    w = WinCreateWindow(HWND_OBJECT, "Recording", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr,
                        nullptr);
    Log().clear();
  }
  size_t Ticks(ULONG id) {
    size_t n = 0;
    for (const Got &g : Find(WM_TIMER, w))
      if (USHORT1FROMMP(g.mp1) == id) ++n;
    return n;
  }
  HWND w = 0;
};

} // namespace

TEST_F(Timers, ArriveThroughTheQueueAtTheInterval) {
  ASSERT_EQ(WinStartTimer(hab, w, 1, 4000), 1u);
  EXPECT_EQ(NextTimer(), 4000);
  PmHeadlessAdvance(3999);
  Pump();
  EXPECT_EQ(Ticks(1), 0u) << "not due before 4000 ms";
  PmHeadlessAdvance(1);
  Pump();
  EXPECT_EQ(Ticks(1), 1u) << "due at 4000 ms";
  for (int i = 0; i < 5; ++i) {
    PmHeadlessAdvance(4000);
    Pump();
  }
  EXPECT_EQ(Ticks(1), 6u) << "one per interval";
  EXPECT_EQ(Now(), 24000u);
  EXPECT_EQ(NextTimer(), 4000);
}

TEST_F(Timers, WaitInTheQueueBehindEarlierPostsAndNeverTwice) {
  WinStartTimer(hab, w, 1, 4000);
  WinPostMsg(w, WM_USER, 0, 0);
  // Five intervals while the program is busy: the timer falls due at
  // 4000 ms and again at 8000 ms while its first WM_TIMER still waits.
  PmHeadlessAdvance(4000);
  PmHeadlessAdvance(4000);
  PmHeadlessAdvance(12000);
  WinPostMsg(w, WM_USER + 1, 0, 0);
  Pump();
  ASSERT_EQ(Log().size(), 3u);
  EXPECT_EQ(Log()[0].msg, WM_USER);
  EXPECT_EQ(Log()[1].msg, WM_TIMER) << "queued when it fell due, after the earlier post";
  EXPECT_EQ(Log()[2].msg, WM_USER + 1);
  EXPECT_EQ(NextTimer(), 4000) << "the rhythm from the start is kept";
}

TEST_F(Timers, TwoTimersOfOneWindowKeepTheirOwnIntervals) {
  WinStartTimer(hab, w, 1, 4000);
  WinStartTimer(hab, w, 2, 1000);
  for (int i = 0; i < 8; ++i) {
    PmHeadlessAdvance(1000);
    Pump();
  }
  EXPECT_EQ(Ticks(1), 2u);
  EXPECT_EQ(Ticks(2), 8u);
}

TEST_F(Timers, StopAndDestroyEndThem) {
  WinStartTimer(hab, w, 1, 4000);
  PmHeadlessAdvance(4000); // one WM_TIMER now waits
  ASSERT_TRUE(WinStopTimer(hab, w, 1));
  Pump();
  EXPECT_EQ(Ticks(1), 0u) << "a stopped timer's waiting message goes too";
  EXPECT_EQ(NextTimer(), -1);
  EXPECT_FALSE(WinStopTimer(hab, w, 1));
  WinStartTimer(hab, w, 3, 100);
  WinDestroyWindow(w);
  EXPECT_EQ(NextTimer(), -1);
  EXPECT_EQ(WinStartTimer(hab, w, 1, 100), 0u);
  EXPECT_EQ(WinStartTimer(hab, 0x12345678u, 1, 100), 0u);
}
