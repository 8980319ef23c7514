// The kit's window protocol: the per-window record through nested sends and
// its end at WM_DESTROY, and the command messages of GpfProcessCommand.
#include <cstdlib>
#include <string>
#include <vector>

#include "win_test_support.h"

using namespace wintest;

namespace {

// Checks the per-window record and the command messages in two separate tests. In the first, a
// client's dispatch sends to a peer window, which sends back to the client, so one record is
// filled for an inner message while the outer one is still being handled; OuterDispatch notes what
// went wrong in g_faults and the test reports it. The second needs no window: it runs a table of
// messages through GpfProcessCommand on a local record, with stub functions that count their calls
// in g_calls. Both g_peer and g_back must be set before the first send.
class Protocol : public Headless {};

// ---- The record through nested sends ----------------------------------------------------
HWND g_peer = 0, g_back = 0;
std::vector<std::string> g_faults;

MRESULT OuterDispatch(PGPFPARMS p) {
  switch (p->msg) {
  case WM_USER + 1:
    // Four different values, so that a field lost or swapped by the nested sends shows.
    p->Command = 41;
    p->Notify = 42;
    p->hwndControl = 43;
    p->VsComponentId = 44;
    // Another window handles a message and, inside it, sends one back here.
    WinSendMsg(g_peer, WM_USER + 2, 222, 0);
    if (p->msg != WM_USER + 1 || p->mp1 != 111 || p->mp2 != 112 || p->hwnd == 0)
      g_faults.push_back("outer message lost after the nested sends");
    if (p->Command != 41 || p->Notify != 42) g_faults.push_back("outer command lost");
    if (p->hwndControl != 43 || p->VsComponentId != 44)
      g_faults.push_back("the kit's control and component lost");
    // The inner message left 99 here; the outer value was still 0 when the inner call saved it.
    if (p->mresult != 0) g_faults.push_back("outer mresult not put back");
    p->mresult = 7;
    return p->mresult;
  // Command and Notify still held 41 and 42 when this message came in, so zeros prove they were
  // cleared. The control and component are not checked, since the protocol restores them but does
  // not clear them.
  case WM_USER + 3:
    if (p->mp1 != 333 || p->mresult != 0 || p->Command != 0 || p->Notify != 0)
      g_faults.push_back("inner message not filled afresh");
    p->mresult = 99; // must not leak into the outer message, nor these
    p->hwndControl = 98;
    p->VsComponentId = 97;
    return 0;
  case WM_DESTROY:
    // As the program's default handling does: the record ends here.
    WinSetWindowPtr(p->hwnd, QWL_USER, nullptr);
    // Freed after the window word is cleared: GpfWindowProc reads that word again after dispatch
    // and writes through the pointer it finds there.
    std::free(p);
    return 0;
  // WM_CREATE ends here too, and 0 lets the creation go on.
  default: return 0;
  }
}

MRESULT OuterProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return GpfWindowProc(hwnd, msg, mp1, mp2, OuterDispatch);
}

MRESULT PeerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_USER + 2) {
    WinSendMsg(g_back, WM_USER + 3, 333, 0);
    return 0;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(Protocol, TheRecordKeepsTheOuterMessageThroughNestedSendsAndEndsAtDestroy) {
  // The 16 bytes of window data hold the QWL_USER word that keeps the record's pointer.
  ASSERT_TRUE(WinRegisterClass(hab, "Outer", OuterProc, 0, 16));
  ASSERT_TRUE(WinRegisterClass(hab, "Peer", PeerProc, 0, 16));
  g_faults.clear();
  HWND client;
  Frame(100, 100, "Outer", &client);
  g_back = client;
  g_peer =
      WinCreateWindow(HWND_OBJECT, "Peer", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 9, nullptr, nullptr);
  auto *record = static_cast<PGPFPARMS>(WinQueryWindowPtr(client, QWL_USER));
  ASSERT_NE(record, nullptr) << "made on WM_CREATE";
  // The 7 arrives as dispatch's return value; the record's own mresult has been put back by then.
  EXPECT_EQ(WinSendMsg(client, WM_USER + 1, 111, 112), 7u);
  for (const std::string &f : g_faults) ADD_FAILURE() << f;
  EXPECT_EQ(WinQueryWindowPtr(client, QWL_USER), record) << "the word still holds the record";
  EXPECT_EQ(record->hwnd, client);
  // WM_DESTROY frees the record; the protocol must not touch it afterwards
  // (AddressSanitizer builds see a write after the free).
  ASSERT_TRUE(WinDestroyWindow(client));
  EXPECT_FALSE(IsWindow(client));
}

// ---- The command messages -----------------------------------------------------------------
struct Calls {
  int command = 0, close = 0, defaults = 0;
  USHORT commandSeen = 0, notifySeen = 0;
};
Calls g_calls;
bool g_handle = false; // the command function claims the message

// Leaves mresult alone when it does not claim the message, so the result then shows which later
// step supplied it: 6 from Close, 8 from Default, or the 0 the record began with.
void Command(PGPFPARMS p) {
  ++g_calls.command;
  g_calls.commandSeen = p->Command;
  g_calls.notifySeen = p->Notify;
  if (g_handle) {
    p->Flag |= GPF_FLAG_HANDLED;
    p->mresult = 5;
  } else {
    GpfHandleNoCommand(p);
  }
}
void Close(PGPFPARMS p) {
  ++g_calls.close;
  p->mresult = 6;
}
MRESULT Default(HWND, ULONG, MPARAM, MPARAM) {
  ++g_calls.defaults;
  return 8;
}

TEST(ProcessCommand, EachCommandMessage) {
  constexpr USHORT kFrameHorzBar = 0x8007, kCancel = 2; // a frame's own bar; WM_CLOSE's command
  struct Case {
    const char *what;
    ULONG msg;
    MPARAM mp1, mp2;
    bool handle;
    bool ours; // GpfProcessCommand takes the message
    MRESULT result;
    int command, close, defaults;
    USHORT commandSeen, notifySeen;
  };
  // For example, WM_COMMAND 301 unhandled runs Command once and then Default, giving 8. A
  // control's scroll bar has its identifier in mp1 and its code, 4, in the high half of mp2. For
  // the frame's own bar Command is not called, so both values seen stay 0.
  const Case cases[] = {
      {"WM_COMMAND handled", WM_COMMAND, MPFROM2SHORT(301, 2), 0, true, true, 5, 1, 0, 0, 301, 0},
      {"WM_COMMAND not ours", WM_COMMAND, MPFROM2SHORT(301, 2), 0, false, true, 8, 1, 0, 1, 301, 0},
      {"WM_SYSCOMMAND not ours", WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), 0, false, true, 8, 1, 0, 1,
       SC_CLOSE, 0},
      {"WM_HELP handled", WM_HELP, MPFROMSHORT(17), 0, true, true, 5, 1, 0, 0, 17, 0},
      {"WM_CONTROL", WM_CONTROL, MPFROM2SHORT(12, 3), 0, false, true, 0, 1, 0, 0, 12, 3},
      {"WM_VSCROLL of a control", WM_VSCROLL, MPFROMSHORT(14), MPFROM2SHORT(0, 4), false, true, 0,
       1, 0, 0, 14, 4},
      {"WM_HSCROLL of the frame's bar", WM_HSCROLL, MPFROMSHORT(kFrameHorzBar), MPFROM2SHORT(0, 4),
       false, true, 0, 0, 0, 0, 0, 0},
      {"WM_CLOSE not ours", WM_CLOSE, 0, 0, false, true, 6, 1, 1, 0, kCancel, 0},
      {"WM_CLOSE handled", WM_CLOSE, 0, 0, true, true, 5, 1, 0, 0, kCancel, 0},
      {"WM_PAINT", WM_PAINT, 0, 0, false, false, 0, 0, 0, 0, 0, 0},
  };
  for (const Case &c : cases) {
    // A fresh record for each case, as the handled flag of one case would otherwise still be set
    // in the next.
    GPFPARMS p{};
    p.msg = static_cast<USHORT>(c.msg);
    p.mp1 = c.mp1;
    p.mp2 = c.mp2;
    g_calls = Calls{};
    g_handle = c.handle;
    // WM_PAINT is not taken, and its case expects this 0 to be left as it is.
    MRESULT result = 0;
    EXPECT_EQ(GpfProcessCommand(&p, Command, Close, Default, &result), c.ours) << c.what;
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_EQ(g_calls.command, c.command) << c.what;
    EXPECT_EQ(g_calls.close, c.close) << c.what;
    EXPECT_EQ(g_calls.defaults, c.defaults) << c.what;
    EXPECT_EQ(g_calls.commandSeen, c.commandSeen) << c.what;
    EXPECT_EQ(g_calls.notifySeen, c.notifySeen) << c.what;
  }
}

} // namespace
