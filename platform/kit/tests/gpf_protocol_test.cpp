// The kit's window protocol: the per-window record through nested sends and
// its end at WM_DESTROY, and the command messages of GpfProcessCommand.
#include <cstdlib>
#include <string>
#include <vector>

#include "win_test_support.h"

using namespace wintest;

namespace {

class Protocol : public Headless {};

// ---- The record through nested sends ----------------------------------------------------
HWND g_peer = 0, g_back = 0;
std::vector<std::string> g_faults;

MRESULT OuterDispatch(PGPFPARMS p) {
  switch (p->msg) {
  case WM_USER + 1:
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
    if (p->mresult != 0) g_faults.push_back("outer mresult not put back");
    p->mresult = 7;
    return p->mresult;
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
    std::free(p);
    return 0;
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
  int close = 0, defaults = 0;
};
Calls g_calls;

void Close(PGPFPARMS p) {
  ++g_calls.close;
  p->mresult = 6;
}
MRESULT Default(HWND, ULONG, MPARAM, MPARAM) {
  ++g_calls.defaults;
  return 8;
}

TEST(ProcessCommand, EachCommandMessage) {
  struct Case {
    const char *what;
    ULONG msg;
    bool ours; // GpfProcessCommand takes the message
    MRESULT result;
    int close, defaults;
  };
  const Case cases[] = {
      {"WM_COMMAND", WM_COMMAND, true, 8, 0, 1}, {"WM_SYSCOMMAND", WM_SYSCOMMAND, true, 8, 0, 1},
      {"WM_HELP", WM_HELP, true, 8, 0, 1},       {"WM_CONTROL", WM_CONTROL, true, 3, 0, 0},
      {"WM_VSCROLL", WM_VSCROLL, true, 3, 0, 0}, {"WM_HSCROLL", WM_HSCROLL, true, 3, 0, 0},
      {"WM_CLOSE", WM_CLOSE, true, 6, 1, 0},     {"WM_PAINT", WM_PAINT, false, 0, 0, 0},
  };
  for (const Case &c : cases) {
    GPFPARMS p{};
    p.msg = static_cast<USHORT>(c.msg);
    p.mresult = 3;
    g_calls = Calls{};
    MRESULT result = 0;
    EXPECT_EQ(GpfProcessCommand(&p, Close, Default, &result), c.ours) << c.what;
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_EQ(g_calls.close, c.close) << c.what;
    EXPECT_EQ(g_calls.defaults, c.defaults) << c.what;
  }
}

} // namespace
