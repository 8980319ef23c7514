// What the window-layer tests share: a headless window system per test, a
// procedure that records the messages it gets, and helpers to run the loop
// and build frames.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gpf.h"
#include "gpi.h"
#include "pmbackend.h"
#include "pmhelp.h"
#include "pmwin.h"
#include "win_probe.h"

namespace wintest {

struct Got {
  HWND hwnd;
  ULONG msg;
  MPARAM mp1, mp2;
};

// Every message a Recording window gets, in order.
inline std::vector<Got> &Log() {
  static std::vector<Got> log;
  return log;
}

// Records and gives the default processing; WM_PAINT paints nothing but is
// recorded with the paint's area in the log's mp1/mp2 as
// MPFROM2SHORT(xLeft, yBottom) and MPFROM2SHORT(xRight, yTop).
inline MRESULT RecordingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_PAINT) {
    RECTL r;
    HPS hps = WinBeginPaint(hwnd, 0, &r);
    WinEndPaint(hps);
    Log().push_back({hwnd, msg, MPFROM2SHORT(r.xLeft, r.yBottom), MPFROM2SHORT(r.xRight, r.yTop)});
    return 0;
  }
  Log().push_back({hwnd, msg, mp1, mp2});
  if (msg == WM_CLOSE) return 0; // recorded, not turned into WM_QUIT
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The messages msg that hwnd got (0: any window), in order.
inline std::vector<Got> Find(ULONG msg, HWND hwnd = 0) {
  std::vector<Got> out;
  for (const Got &g : Log())
    if (g.msg == msg && (!hwnd || g.hwnd == hwnd)) out.push_back(g);
  return out;
}

class Headless : public ::testing::Test {
protected:
  void SetUp() override {
    Log().clear();
    ASSERT_TRUE(PmSelectBackend(PM_BACKEND_HEADLESS));
    hab = WinInitialize(0);
    ASSERT_NE(hab, 0u);
    hmq = WinCreateMsgQueue(hab, 0);
    ASSERT_NE(hmq, 0u);
    ASSERT_TRUE(WinRegisterClass(hab, "Recording", RecordingProc, 0, 16));
    ASSERT_TRUE(WinRegisterClass(hab, "RecordingSync", RecordingProc, CS_SYNCPAINT, 16));
  }
  void TearDown() override {
    if (hmq) WinDestroyMsgQueue(hmq);
    if (hab) WinTerminate(hab);
    PmSelectBackend(PM_BACKEND_SDL);
  }

  // Fetches and dispatches until nothing more can arrive; the number of
  // messages dispatched. Stops early at WM_QUIT (then *quit is set).
  int Pump(bool *quit = nullptr) {
    QMSG q;
    int n = 0;
    while (WinGetMsg(hab, &q, 0, 0, 0)) {
      WinDispatchMsg(hab, &q);
      ++n;
    }
    if (quit) *quit = q.msg == WM_QUIT;
    if (q.msg != WM_QUIT) {
      EXPECT_EQ(q.msg, WM_NULL) << "the loop ended on nothing left to arrive";
    }
    return n;
  }

  // A shown top-level frame of cx x cy pels with a client of clientClass.
  HWND Frame(LONG cx, LONG cy, const char *clientClass, HWND *client, USHORT id = 1) {
    ULONG fcf = FCF_TITLEBAR | FCF_SIZEBORDER;
    HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Test", FS_SIZEBORDER, 0, 0, cx, cy, 0,
                                 HWND_TOP, id, &fcf, nullptr);
    *client = WinCreateWindow(frame, clientClass, "", WS_VISIBLE, 0, 0, 0, 0, frame, HWND_TOP,
                              FID_CLIENT, nullptr, nullptr);
    WinShowWindow(frame, kTrue);
    return frame;
  }

  HAB hab = 0;
  HMQ hmq = 0;
};

} // namespace wintest
