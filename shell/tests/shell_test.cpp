// The clock program's shell, driven headless: first paint, repaint
// requests, the wheel's close and return, shutdown, help failures, and the
// agreement of --print with the window.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "help_internal.h"
#include "temp_dir.h"
#include "pmbackend.h"
#include "velorin.h"
#include "win_probe.h"
#include "velorin_uf.h"

namespace {

DATETIME fixedNow;
void FixedClock(DATETIME *dt) { *dt = fixedNow; }

class Shell : public ::testing::Test {
protected:
  test_support::WorkingTempDir dir;
  std::filesystem::path noData;
  void SetUp() override {
    noData = dir / "share";
    std::filesystem::create_directory(noData);
    fixedNow = DATETIME{};
    fixedNow.year = 2026, fixedNow.month = 12, fixedNow.day = 21;
    fixedNow.hours = 10, fixedNow.timezone = 300;
    UfSetClockSource(FixedClock);
    const char *dirs[] = {noData.c_str()};
    PmSetDataDirectories(dirs, 1); // no installed help library
    PlanetCounter = 0;
    ASSERT_TRUE(PmSelectBackend(PM_BACKEND_HEADLESS));
    Write("Velorin.Dat", "5\n71W14\n42N23\n");
    WriteCubics();
  }
  void TearDown() override {
    if (habMainTask && hwndFrameMainWindow) VelorinShutdown();
    habMainTask = 0;
    UfSetClockSource(nullptr);
    PmSetDataDirectories(nullptr, 0);
  }
  void Write(const char *name, const std::string &bytes) {
    std::FILE *f = std::fopen(name, "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  // Today's cubics: body i stands still at (i + 1) * 30 degrees + 1 degree.
  void WriteCubics() {
    CubicRecord rec{};
    rec.Month = 12, rec.Day = 21, rec.Year = 2026;
    for (int i = 0; i < kBodyCount; ++i) rec.Coef[i][3] = ((i + 1) * 30 + 1) * 0.0174532925199433;
    unsigned char bytes[kCubicRecordSize];
    SerializeCubicRecord(&rec, bytes);
    Write("Cubic.Eph", std::string(reinterpret_cast<char *>(bytes), sizeof bytes));
  }
  void UseHelpLibrary() {
    std::filesystem::copy_file(VELORIN_HELP_LIBRARY, dir / "Velorin.Hlp");
  }
  void Start() {
    UseHelpLibrary();
    ASSERT_EQ(VelorinStartup(), -1);
    ASSERT_NE(hwndFrameMainWindow, 0u);
    ASSERT_NE(hwndWndWheel, 0u);
  }
  void Drain() {
    QMSG q;
    while (WinGetMsg(habMainTask, &q, 0, 0, 0)) WinDispatchMsg(habMainTask, &q);
  }
  // The wheel client's pels, read from the main frame's picture.
  std::vector<ULONG> WheelPicture() {
    SWP client{}, wheelFrame{}, wheelClient{};
    WinQueryWindowPos(hwndMainWindow, &client);
    WinQueryWindowPos(hwndFrameWndWheel, &wheelFrame);
    WinQueryWindowPos(hwndWndWheel, &wheelClient);
    const LONG x0 = client.x + wheelFrame.x + wheelClient.x;
    const LONG y0 = client.y + wheelFrame.y + wheelClient.y;
    std::vector<ULONG> pels;
    for (LONG y = 0; y < wheelClient.cy; ++y)
      for (LONG x = 0; x < wheelClient.cx; ++x)
        pels.push_back(PmQueryFramePel(hwndFrameMainWindow, x0 + x, y0 + y));
    return pels;
  }
  std::string Text(ULONG id) { return wintest::ItemText(hwndMainWindow, id); }
};

TEST_F(Shell, FirstPaintShowsTheChartOfTheMoment) {
  Start();
  // Before any timer tick: the bodies are in the record and in the texts,
  // and the wheel on screen is the one of this record, not of zeros.
  EXPECT_EQ(LONG{chartPositions.BodyPos[kMoon]}, 61 * 3600); // packed fields: read by value
  EXPECT_NE(LONG{chartPositions.MCPos}, 0);
  EXPECT_EQ(Text(10049), " 1Ta00.0'"); // the Sun at 31 degrees
  EXPECT_EQ(Text(10058), " 1Aq00.0'"); // Pluto at 301 degrees
  const std::vector<ULONG> first = WheelPicture();
  WinPostMsg(hwndWndWheel, UM_INVALIDATE, 0, 0);
  Drain();
  EXPECT_TRUE(WheelPicture() == first) << "the first paint was not of the chart of the moment";
  const ChartPositions now = chartPositions;
  std::memset(&chartPositions, 0, sizeof chartPositions);
  WinPostMsg(hwndWndWheel, UM_INVALIDATE, 0, 0);
  Drain();
  EXPECT_FALSE(WheelPicture() == first) << "an all-zero chart looks the same";
  chartPositions = now;
}

TEST_F(Shell, OnlyTheRepaintRequestRepaints) {
  Start();
  Drain();
  const std::vector<ULONG> before = WheelPicture();
  chartPositions.BodyPos[kSun] = 200 * 3600; // seen only once repainted
  WinPostMsg(hwndWndWheel, WM_USER, 0, 0);
  WinPostMsg(hwndWndWheel, WM_USER + 7, 0, 0);
  Drain();
  EXPECT_TRUE(WheelPicture() == before);
  WinPostMsg(hwndWndWheel, UM_INVALIDATE, 0, 0);
  Drain();
  EXPECT_FALSE(WheelPicture() == before);
}

TEST_F(Shell, FirstTickShowsTheBodiesAndRepaints) {
  Start();
  const std::vector<ULONG> before = WheelPicture();
  fixedNow.hours = 11; // the angles move on; the bodies stand still
  PmHeadlessAdvance(4000);
  Drain();
  EXPECT_EQ(Text(10049), " 1Ta00.0'"); // the Sun at 31 degrees
  EXPECT_EQ(Text(10058), " 1Aq00.0'"); // Pluto at 301 degrees
  EXPECT_EQ(LONG{chartPositions.BodyPos[kMoon]}, 61 * 3600);
  EXPECT_FALSE(WheelPicture() == before) << "the body update repaints the wheel";
}

TEST_F(Shell, ClosingTheWheelHidesItUntilTheMainWindowShowsAgain) {
  Start();
  WinSendMsg(hwndWndWheel, WM_CLOSE, 0, 0);
  Drain();
  EXPECT_TRUE(wintest::IsWindow(hwndWndWheel));
  EXPECT_FALSE(wintest::IsShowing(hwndFrameWndWheel));
  EXPECT_TRUE(wintest::IsShowing(hwndFrameMainWindow)) << "the clock must go on";
  const BYTE counter = PlanetCounter;
  PmHeadlessMinimize(hwndFrameMainWindow);
  Drain();
  PmHeadlessRestore(hwndFrameMainWindow);
  Drain();
  EXPECT_TRUE(wintest::IsShowing(hwndFrameWndWheel));
  EXPECT_EQ(PlanetCounter, static_cast<BYTE>(counter + 1)) << "showing again is a clock update";
}

TEST_F(Shell, MinimizeAndRestoreGiveBackTheLayout) {
  Start();
  SWP before{};
  WinQueryWindowPos(hwndFrameWndWheel, &before);
  PmHeadlessMinimize(hwndFrameMainWindow);
  Drain();
  PmHeadlessRestore(hwndFrameMainWindow);
  Drain();
  SWP after{};
  WinQueryWindowPos(hwndFrameWndWheel, &after);
  EXPECT_EQ(std::vector<LONG>({before.x, before.y, before.cx, before.cy}),
            std::vector<LONG>({after.x, after.y, after.cx, after.cy}));
  // Twice the width: the wheel window's x and width double, to the pel.
  SWP frame{};
  WinQueryWindowPos(hwndFrameMainWindow, &frame);
  SWP client{};
  WinQueryWindowPos(hwndMainWindow, &client);
  PmHeadlessResize(hwndFrameMainWindow, frame.cx + client.cx, frame.cy);
  Drain();
  SWP wide{};
  WinQueryWindowPos(hwndFrameWndWheel, &wide);
  EXPECT_NEAR(wide.x, 2 * before.x, 1);
  EXPECT_NEAR(wide.cx, 2 * before.cx, 1);
  EXPECT_EQ(wide.cy, before.cy);
}

BOOL NoteIdle(PVOID ctx) {
  *static_cast<bool *>(ctx) = true;
  return kFalse;
}

TEST_F(Shell, ClosingTheMainWindowEndsWithZero) {
  Start();
  bool ranDry = false;
  PmHeadlessSetIdleHook(NoteIdle, &ranDry);
  PmHeadlessClose(hwndFrameMainWindow);
  VelorinMessageLoop();
  EXPECT_EQ(EndOfAppl, 1);
  EXPECT_FALSE(ranDry) << "the loop ran out of messages instead of getting WM_QUIT";
  EXPECT_EQ(VelorinShutdown(), 0);
  EXPECT_EQ(hwndFrameMainWindow, 0u);
  EXPECT_EQ(hwndWndWheel, 0u) << "the wheel goes with its parent";
  habMainTask = 0;
}

TEST_F(Shell, HelpProblemsShowTheirBoxesAndTheClockGoesOn) {
  struct Case {
    const char *name;
    const char *library; // nullptr: none
    const char *box;
  } cases[] = {
      {"no help library", nullptr, "Help Creation Error: Help Not Available"},
      {"broken help library", "not a help library\n",
       "Help Creation Error: Help Terminated Due to Error"},
  };
  for (const auto &c : cases) {
    std::filesystem::remove(dir / "Velorin.Hlp");
    if (c.library) Write("Velorin.Hlp", c.library);
    PlanetCounter = 0;
    testing::internal::CaptureStderr();
    const int early = VelorinStartup();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(early, -1) << c.name;
    EXPECT_NE(err.find(c.box), std::string::npos) << c.name << ": " << err;
    EXPECT_EQ(hwndHelp, 0u) << c.name;
    EXPECT_NE(hwndFrameMainWindow, 0u) << c.name;
    VelorinShutdown();
  }
}

TEST_F(Shell, HelpRunningOutOfMemoryEndsHelp) {
  Start();
  ASSERT_NE(hwndHelp, 0u);
  testing::internal::CaptureStderr();
  // What the help manager sends the window that asked for help.
  WinSendMsg(hwndMainWindow, HM_ERROR, HMERR_NO_MEMORY, 0);
  Drain();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Help Error: Help Terminated Due to Error"), std::string::npos) << err;
  EXPECT_EQ(hwndHelp, 0u);
}

TEST_F(Shell, PrintShowsWhatTheWindowShows) {
  Start();
  PmHeadlessAdvance(4000);
  Drain();
  const ULONG ids[] = {10005, 10017, 10019, 10030, 10034, 10020, 10035, 10036, 10049, 10050,
                       10051, 10052, 10053, 10054, 10055, 10056, 10057, 10058};
  std::string window;
  for (ULONG id : ids) window += Text(id) + "\n";
  testing::internal::CaptureStdout();
  EXPECT_EQ(VelorinPrint(), 0);
  std::string printed = testing::internal::GetCapturedStdout();
  // Keep only the values of the label<TAB>value lines.
  std::string values;
  size_t pos = 0;
  while (pos < printed.size()) {
    size_t end = printed.find('\n', pos);
    std::string line = printed.substr(pos, end - pos);
    const size_t tab = line.find('\t');
    values += (tab == std::string::npos ? line : line.substr(tab + 1)) + "\n";
    pos = end + 1;
  }
  EXPECT_EQ(values, window);
}

// The site file edited under the window: on the next tick every text of
// the window (clock, chart and bodies) is what a fresh start with the new
// site shows.
TEST_F(Shell, TheWindowFollowsAnEditedSiteOnTheNextTick) {
  Start();
  PmHeadlessAdvance(4000);
  Drain();
  const ULONG ids[] = {10005, 10017, 10019, 10030, 10034, 10020, 10035, 10036, 10049, 10050,
                       10051, 10052, 10053, 10054, 10055, 10056, 10057, 10058};
  const auto windowTexts = [&] {
    std::string texts;
    for (ULONG id : ids) texts += Text(id) + "\n";
    return texts;
  };
  const std::string before = windowTexts();
  Write("Velorin.Dat", "4\n0W10\n51N30\n"); // another number and place
  PmHeadlessAdvance(4000);
  Drain();
  const std::string after = windowTexts();
  EXPECT_NE(after, before);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_EQ(VelorinPrint(), 0);
  const std::string printed = testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  std::string fresh;
  for (size_t pos = 0; pos < printed.size();) {
    const size_t end = printed.find('\n', pos);
    const std::string line = printed.substr(pos, end - pos);
    const size_t tab = line.find('\t');
    fresh += (tab == std::string::npos ? line : line.substr(tab + 1)) + "\n";
    pos = end + 1;
  }
  EXPECT_EQ(after, fresh);
}

// The place of every child of the main window's client, in z-order.
std::vector<std::vector<LONG>> MainLayout() {
  std::vector<std::vector<LONG>> places;
  for (HWND h : wintest::Children(hwndMainWindow)) {
    SWP swp{};
    WinQueryWindowPos(h, &swp);
    places.push_back({static_cast<LONG>(WinQueryWindowUShort(h, QWS_ID)), swp.x, swp.y, swp.cx,
                      swp.cy});
  }
  return places;
}

std::string ReadFile(const char *name) {
  std::string bytes;
  if (std::FILE *f = std::fopen(name, "rb")) {
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
    std::fclose(f);
  }
  return bytes;
}

TEST_F(Shell, ADragOfTheBorderAndBackGivesTheFirstWindowPelForPel) {
  Start();
  PmHeadlessAdvance(4000);
  Drain();
  SWP first{};
  WinQueryWindowPos(hwndFrameMainWindow, &first);
  const auto layout = MainLayout();
  ASSERT_EQ(layout.size(), 39u) << "38 controls and the wheel window";
  ASSERT_TRUE(PmSnapshotFrame(hwndFrameMainWindow, "first.png"));
  // Thirty small steps inwards, a tiny size, a minimize, and back.
  for (LONG i = 1; i <= 30; ++i)
    PmHeadlessResize(hwndFrameMainWindow, first.cx - 5 * i, first.cy - 3 * i);
  PmHeadlessResize(hwndFrameMainWindow, 80, 40);
  PmHeadlessMinimize(hwndFrameMainWindow);
  PmHeadlessRestore(hwndFrameMainWindow);
  PmHeadlessResize(hwndFrameMainWindow, first.cx, first.cy);
  Drain();
  EXPECT_EQ(MainLayout(), layout);
  ASSERT_TRUE(PmSnapshotFrame(hwndFrameMainWindow, "again.png"));
  EXPECT_TRUE(ReadFile("first.png") == ReadFile("again.png")) << "the pictures differ";
}

// The text controls of the main window whose picture has ink on an edge
// where a whole text leaves background: the top and bottom rows, the right
// column, and the left column of centred texts. The background is the
// colour most of the control's pels have.
std::vector<USHORT> CutTexts() {
  std::vector<USHORT> cut;
  for (HWND h : wintest::Children(hwndMainWindow)) {
    const USHORT id = WinQueryWindowUShort(h, QWS_ID);
    if (h == hwndFrameWndWheel || id == 10067) continue; // the wheel, the logo
    SWP c{};
    WinQueryWindowPos(h, &c);
    std::map<ULONG, int> count;
    for (LONG y = 0; y < c.cy; ++y)
      for (LONG x = 0; x < c.cx; ++x) ++count[PmQueryFramePel(hwndFrameMainWindow, c.x + x, c.y + y)];
    ULONG bg = 0;
    int most = -1;
    for (auto [rgb, n] : count)
      if (n > most) bg = rgb, most = n;
    const bool centred = id == 10005 || id == 10068 || id == 10069;
    bool inked = false;
    auto ink = [&](LONG x, LONG y) {
      inked = inked || PmQueryFramePel(hwndFrameMainWindow, c.x + x, c.y + y) != bg;
    };
    for (LONG x = 0; x < c.cx; ++x) ink(x, 0), ink(x, c.cy - 1);
    for (LONG y = 0; y < c.cy; ++y) {
      ink(c.cx - 1, y);
      if (centred) ink(0, y);
    }
    if (inked) cut.push_back(id);
  }
  return cut;
}

TEST_F(Shell, TheMinimumSizeKeepsEveryTextWholeAndTheWheelInside) {
  Start();
  PmHeadlessAdvance(4000);
  Drain();
  SWP first{};
  WinQueryWindowPos(hwndFrameMainWindow, &first);
  SIZEL least{};
  ASSERT_TRUE(PmQueryFrameMinimumSize(hwndFrameMainWindow, &least));
  EXPECT_GT(least.cx, 420) << "at 420 x 260 the labels are cut";
  EXPECT_GT(least.cy, 260);
  EXPECT_LE(least.cx, first.cx) << "the window starts at its minimum size or above";
  EXPECT_LE(least.cy, first.cy);
  EXPECT_TRUE(CutTexts().empty()) << "at the first size";
  PmHeadlessResize(hwndFrameMainWindow, least.cx, least.cy);
  Drain();
  EXPECT_EQ(CutTexts(), std::vector<USHORT>{}) << "at the minimum size " << least.cx << " x " << least.cy;
  // The wheel's outermost pels are all its background: the ring lies inside.
  SWP wheel{};
  WinQueryWindowPos(hwndWndWheel, &wheel);
  const std::vector<ULONG> pels = WheelPicture();
  for (LONG x = 0; x < wheel.cx; ++x)
    for (LONG y : {LONG{0}, wheel.cy - 1})
      ASSERT_EQ(pels[static_cast<size_t>(y * wheel.cx + x)], pels[0]) << x << ", " << y;
  for (LONG y = 0; y < wheel.cy; ++y)
    for (LONG x : {LONG{0}, wheel.cx - 1})
      ASSERT_EQ(pels[static_cast<size_t>(y * wheel.cx + x)], pels[0]) << x << ", " << y;
  // The size the issue reported cuts texts: the check sees it.
  PmHeadlessResize(hwndFrameMainWindow, 420, 260);
  Drain();
  EXPECT_FALSE(CutTexts().empty());
}

TEST_F(Shell, AtTwiceTheResolutionEveryPlaceIsTwiceAsManyPels) {
  Start();
  const auto at96 = MainLayout();
  SIZEL least96{};
  PmQueryFrameMinimumSize(hwndFrameMainWindow, &least96);
  VelorinShutdown();
  habMainTask = 0;
  ASSERT_TRUE(PmHeadlessSetResolution(7559, 7559)); // 192 dpi
  struct Back {
    ~Back() { PmHeadlessSetResolution(3780, 3780); }
  } back;
  ASSERT_EQ(VelorinStartup(), -1);
  const auto at192 = MainLayout();
  ASSERT_EQ(at192.size(), at96.size());
  for (size_t i = 0; i < at96.size(); ++i) {
    EXPECT_EQ(at192[i][0], at96[i][0]) << "the same controls in the same order";
    for (size_t k = 1; k < 5; ++k)
      EXPECT_NEAR(at192[i][k], 2 * at96[i][k], 2) << "control " << at96[i][0] << ", value " << k;
  }
  LONG caps[2] = {};
  DevQueryCaps(WinOpenWindowDC(hwndWndWheel), CAPS_HORIZONTAL_RESOLUTION, 2, caps);
  EXPECT_EQ(caps[0], 7559) << "the wheel keeps its size in millimetres";
  EXPECT_EQ(caps[1], 7559);
  SIZEL least192{};
  PmQueryFrameMinimumSize(hwndFrameMainWindow, &least192);
  EXPECT_NEAR(least192.cx, 2 * least96.cx, 0.05 * least96.cx);
  EXPECT_NEAR(least192.cy, 2 * least96.cy, 0.05 * least96.cy);
}

TEST_F(Shell, MainTemplateHasEveryControl) {
  Start();
  const struct {
    ULONG id;
    const char *text;
  } controls[] = {{10021, "Sid Time"}, {10023, "MC"},     {10024, "Asc"},
                  {10003, "11th House"}, {10031, "12th House"}, {10032, "2nd House"},
                  {10033, "3rd House"}, {10018, "Sun"},   {10022, "Moon"},
                  {10039, "Mercury"}, {10040, "Venus"}, {10041, "Mars"},
                  {10042, "Jupiter"}, {10044, "Saturn"}, {10046, "Uranus"},
                  {10047, "Neptune"}, {10048, "Pluto"}, {10069, "Velorin"}};
  for (const auto &c : controls) EXPECT_EQ(Text(c.id), c.text) << c.id;
  EXPECT_EQ(Text(10068).rfind("v 0.9 5/93 ", 0), 0u) << Text(10068);
  EXPECT_NE(WinWindowFromID(hwndMainWindow, 10067), 0u) << "the logo";
  EXPECT_EQ(wintest::WindowText(hwndFrameMainWindow), "Velorin");
}

} // namespace

namespace {

struct Seen {
  USHORT msgAfterNestedSend;
  MPARAM mp1AfterNestedSend;
  USHORT nestedMsg;
};
Seen seen;

MRESULT NestingDispatch(PGPFPARMS pgp) {
  if (pgp->msg == WM_USER + 10) {
    WinSendMsg(pgp->hwnd, WM_USER + 11, 5, 6);
    seen.msgAfterNestedSend = pgp->msg;
    seen.mp1AfterNestedSend = pgp->mp1;
    return 7;
  }
  if (pgp->msg == WM_USER + 11) {
    seen.nestedMsg = pgp->msg;
    return 0;
  }
  return GpfDefWindowProc(pgp->hwnd, pgp->msg, pgp->mp1, pgp->mp2);
}

MRESULT NestingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return GpfWindowProc(hwnd, msg, mp1, mp2, NestingDispatch);
}

TEST(Protocol, ANestedSendFindsTheOuterMessageIntactAfterwards) {
  ASSERT_TRUE(PmSelectBackend(PM_BACKEND_HEADLESS));
  const HAB hab = WinInitialize(0);
  const HMQ hmq = WinCreateMsgQueue(hab, 0);
  WinRegisterClass(hab, "Nesting", NestingProc, 0, 16);
  const HWND hwnd = WinCreateWindow(HWND_OBJECT, "Nesting", "", 0, 0, 0, 10, 10, 0, HWND_TOP, 1,
                                    nullptr, nullptr);
  ASSERT_NE(hwnd, 0u);
  ASSERT_NE(WinQueryWindowPtr(hwnd, QWL_USER), nullptr) << "no record made on WM_CREATE";
  EXPECT_EQ(WinSendMsg(hwnd, WM_USER + 10, 1, 2), 7u);
  EXPECT_EQ(seen.nestedMsg, WM_USER + 11);
  EXPECT_EQ(seen.msgAfterNestedSend, WM_USER + 10);
  EXPECT_EQ(seen.mp1AfterNestedSend, 1u);
  WinDestroyWindow(hwnd); // WM_DESTROY frees the record; the protocol must not touch it
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
}

} // namespace

namespace {

TEST_F(Shell, F1ShowsTheGeneralHelpPanel) {
  Start();
  ASSERT_NE(hwndHelp, 0u);
  PmHeadlessKey(hwndFrameMainWindow, VK_F1, 0, 0);
  Drain();
  EXPECT_EQ(pm::HelpShownPanel(hwndHelp), PANEL_GENERAL);
  EXPECT_EQ(wintest::WindowText(pm::HelpFrame(hwndHelp)), "Velorin: General Help")
      << "the title names the panel";
}


// The time keys, pressed in the window: each moves the shown moment and
// updates the window at once, the texts then those of the same moment
// printed with the moment given; Home goes back to now and live ticking;
// released keys, plain arrows and steps out of the years that can be
// shown change nothing.
TEST_F(Shell, TimeKeysStepTheShownMomentAndHomeGoesBackToNow) {
  std::filesystem::copy_file(VELORIN_TABLE_LBR, dir / "TABLE.LBR");
  Start();
  PmHeadlessAdvance(4000);
  Drain();
  const std::string nowClock = Text(kItemClock);
  struct Step {
    USHORT vk, flags;
    const char *clock; // the time text after it
    const char *title; // the window's title after it
  } steps[] = {
      {VK_RIGHT, KC_CTRL, "not now 2026-12-21 10:01AM", "Velorin - not now: 2026-12-21 10:01:00AM"},
      {VK_RIGHT, KC_CTRL | KC_KEYUP, "not now 2026-12-21 10:01AM", nullptr},
      {VK_LEFT, KC_SHIFT, "not now 2026-12-21 9:01AM", "Velorin - not now: 2026-12-21 9:01:00AM"},
      {VK_LEFT, 0, "not now 2026-12-21 9:01AM", nullptr},
      {VK_RIGHT, KC_ALT, "not now 2026-12-22 9:01AM", nullptr},
      {VK_LEFT, KC_CTRL | KC_SHIFT, "not now 2026-12-22 9:01AM", nullptr},
      {VK_LEFT, KC_ALT, "not now 2026-12-21 9:01AM", nullptr},
      {VK_LEFT, KC_CTRL, "not now 2026-12-21 9:00AM", nullptr},
      {VK_HOME, 0, "10:00:00AM", "Velorin"},
  };
  for (const Step &s : steps) {
    SCOPED_TRACE(s.clock);
    PmHeadlessKey(hwndFrameMainWindow, s.vk, 0, s.flags);
    Drain();
    EXPECT_EQ(Text(kItemClock), s.clock);
    if (s.title) {
      EXPECT_EQ(wintest::WindowText(hwndFrameMainWindow), s.title);
    }
  }
  EXPECT_EQ(Text(kItemClock), nowClock);
  EXPECT_FALSE(UfMomentShown());

  // Stepped texts against the same moment given directly.
  PmHeadlessKey(hwndFrameMainWindow, VK_RIGHT, 0, KC_ALT);
  PmHeadlessKey(hwndFrameMainWindow, VK_RIGHT, 0, KC_SHIFT);
  Drain();
  const ULONG ids[] = {10017, 10019, 10030, 10034, 10020, 10035, 10036, 10049, 10050,
                       10051, 10052, 10053, 10054, 10055, 10056, 10057, 10058};
  std::string window;
  for (ULONG id : ids) window += Text(id) + "\n";
  // The timer does not move a shown moment.
  PmHeadlessAdvance(8000);
  Drain();
  EXPECT_EQ(Text(kItemClock), "not now 2026-12-22 11:00AM");
  MomentText m{2026, 12, 22, 11, 0, 0, false, 0};
  UfShowMoment(m);
  testing::internal::CaptureStdout();
  EXPECT_EQ(VelorinPrint(false), 0);
  const std::string printed = testing::internal::GetCapturedStdout();
  std::string values;
  std::size_t pos = printed.find('\n') + 1;
  while (pos < printed.size()) {
    const std::size_t end = printed.find('\n', pos);
    const std::string line = printed.substr(pos, end - pos);
    values += line.substr(line.find('\t') + 1) + "\n";
    pos = end + 1;
  }
  EXPECT_EQ(values, window);
  UfShowNow();
}

// At the first day that can be shown, a day back is refused: the moment
// stays, and so do its bodies.
TEST_F(Shell, AStepPastTheTableStaysWhereItWas) {
  std::filesystem::copy_file(VELORIN_TABLE_LBR, dir / "TABLE.LBR");
  MomentText m{1600, 1, 2, 12, 0, 0, false, 0};
  UfShowMoment(m);
  Start();
  Drain();
  const std::string sun = Text(kItemFirstBody);
  EXPECT_EQ(Text(kItemClock), "not now 1600-01-02 12:00PM");
  PmHeadlessKey(hwndFrameMainWindow, VK_LEFT, 0, KC_ALT);
  Drain();
  EXPECT_EQ(Text(kItemClock), "not now 1600-01-02 12:00PM");
  EXPECT_EQ(Text(kItemFirstBody), sun);
  EXPECT_NE(sun, " 0Ar00.0'");
  UfShowNow();
}


// The rows of one column of the details view, as its window shows them:
// the left one (bodies, cusps) or the right one (aspects, planetary hour).
std::vector<std::string> DetailsRows(ULONG firstItem = kItemDetailsLeft) {
  std::vector<std::string> rows;
  for (ULONG id = firstItem; id < firstItem + 18; ++id)
    rows.push_back(wintest::ItemText(DetailsWindowClient(), id));
  return rows;
}

std::vector<std::string> DetailsRightRows() { return DetailsRows(kItemDetailsRight); }

// More aspects than rows (the fixture's bodies stand 30 degrees apart): Down
// and the mouse wheel's scroll message move the list by one, PageDown by a
// page less one, Up back; the list stops at its ends.
TEST_F(Shell, TheDetailsAspectsScrollWithKeysAndWheel) {
  std::filesystem::copy_file(VELORIN_TABLE_LBR, dir / "TABLE.LBR");
  Start();
  PmHeadlessKey(hwndFrameMainWindow, 0, 'd', 0);
  Drain();
  ASSERT_TRUE(DetailsWindowShown());
  const HWND frame = GpfGetHwndFrame(DetailsWindowClient());
  const std::vector<std::string> top = DetailsRightRows();
  ASSERT_EQ(top[12].rfind("1-11 of ", 0), 0u) << top[12];
  PmHeadlessKey(frame, VK_DOWN, 0, 0);
  Drain();
  std::vector<std::string> rows = DetailsRightRows();
  EXPECT_EQ(rows[1], top[2]);
  EXPECT_EQ(rows[12].rfind("2-12 of ", 0), 0u) << rows[12];
  WinPostMsg(DetailsWindowClient(), WM_VSCROLL, 0, MPFROM2SHORT(0, SB_LINEDOWN));
  Drain();
  EXPECT_EQ(DetailsRightRows()[1], top[3]);
  PmHeadlessKey(frame, VK_PAGEDOWN, 0, 0);
  Drain();
  EXPECT_EQ(DetailsRightRows()[12].rfind("13-23 of ", 0), 0u) << DetailsRightRows()[12];
  for (int k = 0; k < 40; ++k) PmHeadlessKey(frame, VK_UP, 0, 0);
  Drain();
  EXPECT_EQ(DetailsRightRows(), top);
  EXPECT_EQ(DetailsRightRows()[14], top[14]); // the planetary hour stays where it is
}

// With the details view open, a time key moves it with the clock: its rows
// are then those of a start at the moment stepped to.
TEST_F(Shell, TheDetailsViewFollowsTheShownMoment) {
  std::filesystem::copy_file(VELORIN_TABLE_LBR, dir / "TABLE.LBR");
  Start();
  PmHeadlessKey(hwndFrameMainWindow, 0, 'd', 0);
  Drain();
  ASSERT_TRUE(DetailsWindowShown());
  const std::vector<std::string> now = DetailsRows();
  ASSERT_NE(now[1], "");
  PmHeadlessKey(hwndFrameMainWindow, VK_RIGHT, 0, KC_ALT);
  PmHeadlessKey(hwndFrameMainWindow, VK_RIGHT, 0, KC_SHIFT);
  Drain();
  const std::vector<std::string> stepped = DetailsRows();
  EXPECT_NE(stepped, now);
  VelorinShutdown();
  std::filesystem::remove(dir / "Velorin.Hlp");
  MomentText m{2026, 12, 22, 11, 0, 0, false, 0};
  UfShowMoment(m);
  Start();
  PmHeadlessKey(hwndFrameMainWindow, 0, 'd', 0);
  Drain();
  EXPECT_EQ(DetailsRows(), stepped);
  UfShowNow();
}

} // namespace
