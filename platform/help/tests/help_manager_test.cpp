// The help manager: reading help libraries, creating instances (working
// directory first, then the data directory; missing and broken libraries),
// showing panels, the help keys and the help messages a program gets.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "help_internal.h"
#include "win_test_support.h"

using namespace wintest;
namespace fs = std::filesystem;

namespace {

// Panel 10000 is the extended help panel of the table below and 9999 is the answer to
// HM_QUERY_KEYS_HELP, so these numbers must change together. The empty line before ".panel 9999"
// is there on purpose: the parser test expects it to be dropped, leaving panel 10000 with one
// line.
const char kLibrary[] = "VELORIN HELP 1\n"
                        "# Panels of the test program\n"
                        ".panel 10000 General Help\n"
                        "The clock shows the sky of this moment.\n"
                        "\n"
                        ".panel 9999 Keys Help\n"
                        "F1  help\n";

// ---- Parsing ---------------------------------------------------------------------------

const char kWithNul[] = "VELORIN HELP 1\n.panel 5 A\nx\0y\n";

// Runs a table of texts through the parser and compares the result and the number of panels, then
// looks closely at the contents of good libraries: titles, lines and the preformatted flag.
TEST(HelpLibrary, ParsesPanelsAndRefusesBrokenOnes) {
  struct Case {
    // A std::string and not a char pointer, so that the NUL case keeps the bytes after its NUL.
    // That case is built with an explicit length of sizeof kWithNul - 1, which leaves out just the
    // terminator.
    std::string text;
    bool ok;
    // Panels expected after the call. It is 0 for a refused text even where a good panel came
    // first, as with number 5 given twice: no half-read library may be left behind.
    size_t panels;
    const char *what;
  } cases[] = {
      {kLibrary, true, 2, "two panels, a comment, a trailing empty line"},
      {"VELORIN HELP 1\r\n.panel 1 A\r\nline\r\n", true, 1, "CR LF line ends"},
      {"VELORIN HELP 1\n\n# c\n.panel 65535 Last\n", true, 1, "an empty panel, the last number"},
      {"", false, 0, "empty file"},
      {"VELORIN HELP 2\n.panel 1 A\n", false, 0, "another format version"},
      {"HELP\n.panel 1 A\n", false, 0, "not a help library"},
      {"VELORIN HELP 1\n", false, 0, "no panel"},
      {"VELORIN HELP 1\n.panel abc Title\n", false, 0, "panel number not a number"},
      {"VELORIN HELP 1\n.panel 0 Title\n", false, 0, "panel number 0"},
      {"VELORIN HELP 1\n.panel 65536 Title\n", false, 0, "panel number above 65535"},
      {"VELORIN HELP 1\n.panel 5\n", false, 0, "no title"},
      {"VELORIN HELP 1\n.panel 5  \n", false, 0, "a blank title"},
      {"VELORIN HELP 1\n.panel 5 A\n.panel 5 B\n", false, 0, "a number twice"},
      {"VELORIN HELP 1\nstray text\n.panel 5 A\n", false, 0, "text before the first panel"},
      {std::string(kWithNul, sizeof kWithNul - 1), false, 0, "a NUL byte"},
  };
  for (const Case &c : cases) {
    // A new library for each case, so that panels of an earlier case cannot be counted in a later
    // one.
    pm::HelpLibrary lib;
    std::string why;
    EXPECT_EQ(pm::ParseHelpLibrary(c.text, &lib, &why), c.ok) << c.what << ": " << why;
    EXPECT_EQ(lib.panels.size(), c.panels) << c.what;
  }
  pm::HelpLibrary lib;
  std::string why;
  ASSERT_TRUE(pm::ParseHelpLibrary(kLibrary, &lib, &why));
  EXPECT_EQ(lib.panels[10000].title, "General Help");
  // Fatal on a wrong count, because the next check reads lines[0].
  ASSERT_EQ(lib.panels[10000].lines.size(), 1u) << "the trailing empty line is dropped";
  EXPECT_EQ(lib.panels[10000].lines[0].text, "The clock shows the sky of this moment.");
  // Preformatted blocks: from ".fixed" to ".end" or to the panel's end.
  ASSERT_TRUE(pm::ParseHelpLibrary("VELORIN HELP 1\n.panel 1 A\nflowing\n.fixed\nF1  help\n"
                                   ".end\nflowing\n.fixed\n  5\n.panel 2 B\nflowing\n",
                                   &lib, &why))
      << why;
  // The marker lines ".fixed" and ".end" are not lines of the panel, and "  5" keeps its leading
  // spaces, which a preformatted column needs. The second block has no ".end"; the next ".panel"
  // line closes it.
  EXPECT_EQ(lib.panels[1].lines,
            (std::vector<pm::HelpLine>{
                {"flowing", false}, {"F1  help", true}, {"flowing", false}, {"  5", true}}));
  // Panel 1 ended inside an open block, so a flag carried over to the next panel would make this
  // line preformatted.
  EXPECT_EQ(lib.panels[2].lines, (std::vector<pm::HelpLine>{{"flowing", false}}))
      << "a block ends with its panel";
  // The two header lines take 15 + 11 = 26 bytes, so the text is 26 bytes over the limit of
  // 1048576; apart from its size it is well formed.
  EXPECT_EQ(
      pm::ParseHelpLibrary(std::string("VELORIN HELP 1\n.panel 1 A\n") + std::string(1u << 20, 'x'),
                           &lib, &why),
      false)
      << "more than 1 MiB";
}

// ---- Instances -------------------------------------------------------------------------

const HELPSUBITEM kItems[] = {{10000, 10000}, {10077, 12345}};
// One subtable serves all three frames. Item 10000 has a real panel, item 10077 names panel 12345,
// which kLibrary lacks, and 10005 is left out so that a focus window without an entry can be
// tried.
const HELPSUBTABLE kSubtables[] = {{10000, kItems, 2}};
// Frames 10000 and 10004 have extended help panel 10000. Frame 10038 has 0 there, which leads to
// HM_EXT_HELP_UNDEFINED, and frame 77 of a later test must stay out of this list.
const HELPTABLEENTRY kEntries[] = {{10000, 10000, 10000}, {10004, 10000, 10000}, {10038, 10000, 0}};
// Registered by address, so the table and the arrays it points to are at namespace scope, not
// local to the fixture. The counts 3 and 1 must follow the arrays.
const HELPTABLE kTable{kEntries, 3, kSubtables, 1};

// What HelpClientProc answers to HM_HELPSUBITEM_NOT_FOUND: kTrue means the program handled the
// request, kFalse asks for the extended help panel. SetUp puts it back to kTrue, since a test
// changes it.
MRESULT g_subitemResult = kTrue;

// Plays the program's part: it logs the help messages in the same log as RecordingProc, so that
// Find sees them, and gives them fixed answers. The answer to HM_QUERY_KEYS_HELP is itself a panel
// number.
MRESULT HelpClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
  case HM_HELPSUBITEM_NOT_FOUND: Log().push_back({hwnd, msg, mp1, mp2}); return g_subitemResult;
  case HM_QUERY_KEYS_HELP: Log().push_back({hwnd, msg, mp1, mp2}); return 9999;
  case HM_ERROR:
  case HM_EXT_HELP_UNDEFINED: Log().push_back({hwnd, msg, mp1, mp2}); return 0;
  default: return RecordingProc(hwnd, msg, mp1, mp2);
  }
}

// Gives a test its own directory tree, with "work" as the working directory and "share" as the one
// data directory, so that a test decides where a library is found by where it writes it. Tests
// with a frame call HelpFrame first and then F1, which relies on the members HelpFrame fills.
class Help : public Headless {
protected:
  void SetUp() override {
    Headless::SetUp();
    // The process id keeps test programs running at the same time apart; remove_all then clears
    // what an earlier process with the same id may have left.
    dir = fs::temp_directory_path() / ("help_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "work");
    fs::create_directories(dir / "share");
    // Must be read before the directory changes, as TearDown goes back to it.
    oldCwd = fs::current_path();
    fs::current_path(dir / "work");
    const std::string share = (dir / "share").string();
    const char *dirs[] = {share.c_str()};
    // The directory names are copied by the call, so the local string and array may end with
    // SetUp.
    PmSetDataDirectories(dirs, 1);
    PmRegisterHelpTable(10000, &kTable);
    ASSERT_TRUE(WinRegisterClass(hab, "HelpClient", HelpClientProc, 0, 16));
    g_subitemResult = kTrue;
  }
  void TearDown() override {
    // Leaves the tree before it is deleted; otherwise the process would stand in a removed
    // directory. The data directories are emptied too, so that the next test does not inherit
    // them.
    fs::current_path(oldCwd);
    PmSetDataDirectories(nullptr, 0);
    fs::remove_all(dir);
    Headless::TearDown();
  }
  // The stream is a temporary, so the file is flushed and closed when the statement ends and a
  // Create right after it reads the whole text. An existing file is replaced.
  void Write(const fs::path &p, const std::string &text) { std::ofstream(p) << text; }
  // Makes an instance from whatever library the lookup finds at that moment and hands back both
  // the handle and the return code, since a handle of 0 still comes with a code.
  HWND Create(ULONG *code, ULONG table = PMHELPTABLE_RESOURCE(10000)) {
    HELPINIT hi{};
    hi.cb = 44;
    hi.phtHelpTable = table;
    hi.pszHelpWindowTitle = "Velorin";
    hi.pszHelpLibraryName = "Velorin.Hlp";
    // A value that is none of the expected codes, so that a creation which forgets to set the
    // field fails the tests, also where 0 is expected.
    hi.ulReturnCode = 0xDEAD;
    HWND h = WinCreateHelpInstance(hab, &hi);
    *code = hi.ulReturnCode;
    return h;
  }
  // A frame with identifier id, a HelpClient client and two controls, 10000
  // and 10005, the instance attached.
  HWND HelpFrame(USHORT id, HWND hinst) {
    frame = Frame(300, 200, "HelpClient", &client, id);
    item10000 = WinCreateWindow(client, "Recording", "", WS_VISIBLE, 0, 0, 10, 10, client, HWND_TOP,
                                10000, nullptr, nullptr);
    item10005 = WinCreateWindow(client, "Recording", "", WS_VISIBLE, 20, 0, 10, 10, client,
                                HWND_TOP, 10005, nullptr, nullptr);
    EXPECT_TRUE(WinAssociateHelpInstance(hinst, frame));
    // Delivers what creating the windows has queued before the log is cleared, so that tests count
    // just the messages their own keys cause.
    Pump();
    Log().clear();
    return frame;
  }
  // Puts the focus on the given window and sends the key to the frame; the help lookup goes by the
  // focus window, not by the window the key was sent to.
  void F1(HWND focus) {
    Focus(focus);
    PmHeadlessKey(frame, VK_F1, 0, 0);
    Pump();
  }
  fs::path dir, oldCwd;
  HWND frame = 0, client = 0, item10000 = 0, item10005 = 0;
};

// The same with a good library in the working directory and its instance h.
class HelpWithLibrary : public Help {
protected:
  void SetUp() override {
    Help::SetUp();
    // The library is read when the instance is created, so the file has to be written before
    // Create.
    Write(dir / "work" / "Velorin.Hlp", kLibrary);
    ULONG code;
    h = Create(&code);
    // A fatal failure in SetUp makes googletest skip the test body, so the tests below can use the
    // handle unchecked.
    ASSERT_NE(h, 0u);
    ASSERT_EQ(code, 0u);
  }
  HWND h = 0;
};

} // namespace

// Goes through the lookup in one sequence, each step building on the files of the one before: no
// library, a good one in the data directory, then a broken and an oversized one in the working
// directory that hide it, and last a good one with an unknown help table.
TEST_F(Help, LibraryFromTheWorkingDirectoryThenTheDataDirectory) {
  ULONG code;
  EXPECT_EQ(Create(&code), 0u) << "found nowhere";
  EXPECT_EQ(code, HMERR_LIBRARY_NOT_FOUND);
  Write(dir / "share" / "Velorin.Hlp", kLibrary);
  HWND h = Create(&code);
  ASSERT_NE(h, 0u) << "found in the data directory";
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(WinSendMsg(h, HM_DISPLAY_HELP, MPFROMSHORT(10000), HM_RESOURCEID), 0u);
  WinDestroyHelpInstance(h);
  Write(dir / "work" / "Velorin.Hlp", "not a help library\n");
  // Capturing starts before Create, because the message is written while the instance is made.
  testing::internal::CaptureStderr();
  h = Create(&code);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("the help library " + (dir / "work" / "Velorin.Hlp").string() +
                     " is broken: line 1: not a help library"),
            std::string::npos)
      << err;
  ASSERT_NE(h, 0u) << "a broken library still makes an instance";
  EXPECT_EQ(code, HMERR_LIBRARY_BROKEN) << "the working directory's copy comes first";
  EXPECT_TRUE(WinDestroyHelpInstance(h));
  // The handle no longer names an instance, so a second destroy reports kFalse.
  EXPECT_FALSE(WinDestroyHelpInstance(h));
  Write(dir / "work" / "Velorin.Hlp",
        std::string("VELORIN HELP 1\n.panel 1 A\n") + std::string(1u << 20, 'x'));
  testing::internal::CaptureStderr();
  h = Create(&code);
  // Cut off at 1 MiB, this file would still be a well-formed library with one panel, so a reader
  // that stops at the limit would give code 0. The size itself must be noticed.
  EXPECT_NE(testing::internal::GetCapturedStderr().find("larger than 1 MiB"), std::string::npos);
  EXPECT_EQ(code, HMERR_LIBRARY_BROKEN) << "a file past the limit, not its first MiB";
  WinDestroyHelpInstance(h);
  Write(dir / "work" / "Velorin.Hlp", kLibrary);
  // No table 4711 is registered. The library is good and the instance is made all the same, with
  // the code telling of the table.
  h = Create(&code, PMHELPTABLE_RESOURCE(4711));
  EXPECT_NE(h, 0u);
  EXPECT_EQ(code, HMERR_HELPTABLE_NOT_FOUND);
}

// The rightmost column with ink in the help window showing panel id.
LONG RightmostInk(HWND h, USHORT id) {
  // Scans the whole frame, title included, and counts pure black pels. The panels compared with it
  // all have the title "A", so a difference comes from their text.
  WinSendMsg(h, HM_DISPLAY_HELP, MPFROMSHORT(id), HM_RESOURCEID);
  const HWND win = pm::HelpFrame(h);
  RECTL r;
  WinQueryWindowRect(win, &r);
  // Stays -1 when no black pel is found. Columns are visited from left to right, so the last hit
  // is the rightmost.
  LONG right = -1;
  for (LONG x = 0; x < r.xRight; ++x)
    for (LONG y = 0; y < r.yTop; ++y)
      if (PmQueryFramePel(win, x, y) == 0x000000) right = x;
  return right;
}

TEST_F(Help, PreformattedBlocksLineUpTheirColumns) {
  // Four narrow letters and four wide ones, then a bar: in a fixed-pitch
  // face both bars stand in the same column; in the flowing face they do not.
  Write(dir / "work" / "Velorin.Hlp", "VELORIN HELP 1\n"
                                      ".panel 1 A\n.fixed\niiii|\n"
                                      ".panel 2 A\n.fixed\nWWWW|\n"
                                      ".panel 3 A\niiii|\n"
                                      ".panel 4 A\nWWWW|\n");
  ULONG code;
  HWND h = Create(&code);
  ASSERT_NE(h, 0u);
  const LONG narrow = RightmostInk(h, 1), wide = RightmostInk(h, 2);
  // Without this, two empty windows would both give -1 and pass the next check.
  EXPECT_GT(narrow, 0);
  EXPECT_NEAR(narrow, wide, 1);
  EXPECT_GT(RightmostInk(h, 4) - RightmostInk(h, 3), 10) << "the flowing face is proportional";
  WinDestroyHelpInstance(h);
}

TEST_F(HelpWithLibrary, DisplayShowsAPanelInTheHelpWindow) {
  EXPECT_EQ(pm::HelpShownPanel(h), 0u);
  EXPECT_EQ(WinSendMsg(h, HM_DISPLAY_HELP, MPFROMSHORT(10000), HM_RESOURCEID), 0u);
  EXPECT_EQ(pm::HelpShownPanel(h), 10000u);
  HWND win = pm::HelpFrame(h);
  ASSERT_NE(win, 0u);
  // The title is pszHelpWindowTitle, a colon and the panel's title. No panel number appears, since
  // the zeroed HELPINIT leaves fShowPanelId at CMIC_HIDE_PANEL_ID.
  EXPECT_EQ(WindowText(win), "Velorin: General Help");
  int ink = 0;
  RECTL r;
  WinQueryWindowRect(win, &r);
  // Looks at every second pel each way, a quarter of the window, which is enough to tell text from
  // an empty page.
  for (LONG x = 0; x < r.xRight; x += 2)
    for (LONG y = 0; y < r.yTop; y += 2) ink += PmQueryFramePel(win, x, y) == 0x000000;
  EXPECT_GT(ink, 10) << "the panel's text is drawn";
  EXPECT_EQ(WinSendMsg(h, HM_DISPLAY_HELP, MPFROMSHORT(4711), HM_RESOURCEID),
            HMERR_PANEL_NOT_FOUND);
  EXPECT_EQ(pm::HelpShownPanel(h), 10000u) << "a failed request leaves the panel";
  PmHeadlessKey(win, VK_ESC, 0x1B, 0);
  Pump();
  EXPECT_EQ(pm::HelpShownPanel(h), 0u) << "Esc hides the help window";
  EXPECT_EQ(WinSendMsg(h, HM_DISPLAY_HELP, MPFROMSHORT(9999), HM_RESOURCEID), 0u);
  // Uses the handle taken before Esc: hiding keeps the window, and the next HM_DISPLAY_HELP shows
  // the same one again.
  PmHeadlessClose(win);
  Pump();
  EXPECT_EQ(pm::HelpShownPanel(h), 0u) << "closing hides it, the program goes on";
  EXPECT_TRUE(WinDestroyHelpInstance(h));
  EXPECT_FALSE(IsWindow(win));
}

TEST_F(HelpWithLibrary, F1ShowsThePanelOfTheFocusWindow) {
  HelpFrame(10004, h);
  // The path is frame 10004, its subtable 10000, item 10000, panel 10000. As the table answers,
  // the program must not be asked.
  F1(item10000);
  EXPECT_EQ(pm::HelpShownPanel(h), 10000u) << "item 10000 of subtable 10000";
  EXPECT_TRUE(Find(HM_HELPSUBITEM_NOT_FOUND).empty());
}

TEST_F(HelpWithLibrary, ItemsWithoutAPanelAskTheProgram) {
  HelpFrame(10004, h);
  F1(item10005);
  auto asked = Find(HM_HELPSUBITEM_NOT_FOUND, client);
  ASSERT_EQ(asked.size(), 1u);
  // Read as a signed short, because the HLPM values are negative: HLPM_WINDOW is -2 and would be
  // 65534 as a USHORT.
  EXPECT_EQ(SHORT1FROMMP(asked[0].mp1), HLPM_WINDOW);
  EXPECT_EQ(USHORT1FROMMP(asked[0].mp2), 10004u) << "the frame";
  EXPECT_EQ(USHORT2FROMMP(asked[0].mp2), 10005u) << "the focus window";
  EXPECT_EQ(pm::HelpShownPanel(h), 0u) << "the program answered kTrue: it handled it";
  // The same key again with the other answer; now the entry of frame 10004 supplies panel 10000.
  g_subitemResult = kFalse;
  F1(item10005);
  EXPECT_EQ(pm::HelpShownPanel(h), 10000u) << "unhandled: the extended help panel";
}

TEST_F(HelpWithLibrary, FramesOutsideTheTableAskTheProgram) {
  HelpFrame(77, h);
  // Item 10000 does have a panel in subtable 10000, but a subtable is reached through the frame's
  // entry, and 77 has none. Hence HLPM_FRAME and not HLPM_WINDOW.
  F1(item10000);
  auto asked = Find(HM_HELPSUBITEM_NOT_FOUND, client);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(SHORT1FROMMP(asked[0].mp1), HLPM_FRAME);
  EXPECT_EQ(USHORT1FROMMP(asked[0].mp2), 77u);
}

TEST_F(HelpWithLibrary, KeysHelpAndExtendedHelpFromTheHelpWindow) {
  HelpFrame(10004, h);
  F1(item10000);
  HWND win = pm::HelpFrame(h);
  // The key goes to the help window, yet the question reaches the client of the program's frame
  // for which help was asked.
  PmHeadlessKey(win, VK_F9, 0, 0);
  Pump();
  EXPECT_EQ(Find(HM_QUERY_KEYS_HELP, client).size(), 1u);
  EXPECT_EQ(pm::HelpShownPanel(h), 9999u) << "the panel the program named";
  // Panel 9999 is showing at this point, so the change to 10000 proves that F2 did something.
  PmHeadlessKey(win, VK_F2, 0, 0);
  Pump();
  EXPECT_EQ(pm::HelpShownPanel(h), 10000u) << "extended help of frame 10004";
}

TEST_F(HelpWithLibrary, MissingPanelsAndErrorsReachTheProgram) {
  HelpFrame(10038, h);
  // Opens the help window, which the F2 below needs: frame 10038 lacks extended help but still has
  // a subtable with item 10000.
  F1(item10000);
  HWND win = pm::HelpFrame(h);
  Log().clear();
  PmHeadlessKey(win, VK_F2, 0, 0);
  Pump();
  EXPECT_EQ(Find(HM_EXT_HELP_UNDEFINED, client).size(), 1u) << "frame 10038 has none";
  // Item 10077 names panel 12345, which the library lacks.
  HWND item = WinCreateWindow(client, "Recording", "", WS_VISIBLE, 40, 0, 10, 10, client, HWND_TOP,
                              10077, nullptr, nullptr);
  // The table has an entry for this item, so the program is not asked for a panel; the failure
  // comes later, in the library, and is reported as HM_ERROR.
  F1(item);
  ASSERT_EQ(Find(HM_ERROR, client).size(), 1u);
  EXPECT_EQ(Find(HM_ERROR, client)[0].mp1, HMERR_PANEL_NOT_FOUND);
}

TEST_F(HelpWithLibrary, WithoutAnInstanceHelpDoesNothing) {
  HelpFrame(10004, h);
  ASSERT_TRUE(WinAssociateHelpInstance(0, frame)) << "detaches";
  // Item 10005 is chosen because with an instance attached it causes HM_HELPSUBITEM_NOT_FOUND, so
  // silence here shows that the detaching worked.
  F1(item10005);
  EXPECT_TRUE(Find(HM_HELPSUBITEM_NOT_FOUND).empty());
  EXPECT_EQ(pm::HelpShownPanel(h), 0u);
  // A handle that names no instance is refused, unlike 0, which detaches.
  EXPECT_FALSE(WinAssociateHelpInstance(0x80007777u, frame));
}

namespace {

// The help client's pels, bottom row first, and the client's place in its
// frame.
std::vector<ULONG> ClientPicture(HWND frame, SWP *client) {
  HWND c = WinWindowFromID(frame, FID_CLIENT);
  // Also fills the caller's SWP, so the picture and the size needed to index it belong together.
  WinQueryWindowPos(c, client);
  std::vector<ULONG> pels;
  // Row by row from the bottom, so pel (x, y) is at y * cx + x. TextRight, TextBottom and the
  // probes in the scrolling test rely on this order.
  for (LONG y = 0; y < client->cy; ++y)
    for (LONG x = 0; x < client->cx; ++x)
      pels.push_back(PmQueryFramePel(frame, client->x + x, client->y + y));
  return pels;
}

// The rightmost column with black ink left of the scroll bar.
LONG TextRight(const std::vector<ULONG> &pels, const SWP &c, LONG bar) {
  // Gives -1 when there is no black ink. The bar's columns are left out so that its pels are not
  // taken for text.
  LONG right = -1;
  for (LONG y = 0; y < c.cy; ++y)
    for (LONG x = 0; x < c.cx - bar; ++x)
      if (pels[y * c.cx + x] == 0x000000) right = std::max(right, x);
  return right;
}

// The lowest row with any ink left of the scroll bar.
LONG TextBottom(const std::vector<ULONG> &pels, const SWP &c, LONG bar) {
  // Row 0 is the bottom, so the first row that differs from the background is the lowest. Unlike
  // TextRight, this counts any colour other than the background, not just black.
  for (LONG y = 0; y < c.cy; ++y)
    for (LONG x = 0; x < c.cx - bar; ++x)
      if (pels[y * c.cx + x] != GpiColorRgb(SYSCLR_WINDOW)) return y;
  return -1;
}

} // namespace

// A panel taller than the desktop: the window stops short of the desktop's
// height, shows a scroll bar, and scrolls with Up, Down, PageUp, PageDown,
// Home and End, with the wheel's WM_VSCROLL and with a click on the bar;
// its last line, the widest, comes into view at the end.
TEST_F(Help, APanelTallerThanTheDesktopScrolls) {
  std::string lib = "VELORIN HELP 1\n.panel 1 Tall\n";
  // With the wide line after these 150, the panel has 151 lines. The short ones fix the usual
  // right edge, so that ink far beyond it later means the last line is in view.
  for (int i = 0; i < 150; ++i) lib += "line " + std::to_string(i) + "\n";
  lib += "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW the last line\n";
  lib += ".panel 2 Short\none line\n";
  Write(dir / "work" / "Velorin.Hlp", lib);
  ULONG code;
  HWND h = Create(&code);
  ASSERT_NE(h, 0u);
  ASSERT_EQ(WinSendMsg(h, HM_DISPLAY_HELP, MPFROMSHORT(1), HM_RESOURCEID), 0u);
  Pump();
  const HWND win = pm::HelpFrame(h);
  // Keys are sent to the frame, but the scroll and mouse messages below are posted straight to
  // this client window, in its own coordinates.
  const HWND text = WinWindowFromID(win, FID_CLIENT);
  SWP place{};
  WinQueryWindowPos(win, &place);
  EXPECT_LE(place.cy, 1024 - 40) << "the help window fits the desktop";
  SWP c{};
  const std::vector<ULONG> top = ClientPicture(win, &c);
  constexpr LONG kBar = 14; // pels at 96 dpi
  // Rows count upwards, so cy - 3 is the third row from the top; cx - 7 is the middle of the 14
  // pel bar. With the panel at its start the thumb covers this point, while row 2 near the bottom
  // shows the track.
  const ULONG thumbAtTop = top[(c.cy - 3) * c.cx + c.cx - kBar / 2];
  const ULONG trackBelow = top[2 * c.cx + c.cx - kBar / 2];
  EXPECT_NE(thumbAtTop, trackBelow) << "a scroll bar, its thumb at the top";
  EXPECT_NE(trackBelow, top[2 * c.cx + c.cx / 2]) << "the bar is not the page's background";
  // Right edge of the short lines. The later checks take 100 pels more than this as the sign that
  // the wide last line is visible.
  const LONG narrow = TextRight(top, c, kBar);

  auto key = [&](USHORT vk) {
    PmHeadlessKey(win, vk, 0, 0);
    Pump();
  };
  // Refreshes the size in c as well, which matters once the shorter panel is shown.
  auto now = [&]() { return ClientPicture(win, &c); };
  key(VK_DOWN);
  const std::vector<ULONG> down = now();
  EXPECT_FALSE(down == top) << "Down";
  key(VK_UP);
  EXPECT_TRUE(now() == top) << "Up after Down";
  key(VK_PAGEDOWN);
  const std::vector<ULONG> page = now();
  EXPECT_FALSE(page == top || page == down) << "PageDown goes further than Down";
  key(VK_PAGEUP);
  EXPECT_TRUE(now() == top) << "PageUp after PageDown";
  key(VK_END);
  EXPECT_GT(TextRight(now(), c, kBar), narrow + 100) << "End shows the last, wide line";
  // The last line's baseline stands its descender above the bottom margin
  // (12 pels): the panel ends exactly there, not a pel short or past.
  EXPECT_EQ(TextBottom(now(), c, kBar), 12 + 3) << "End: the last line above the margin";
  key(VK_END);
  key(VK_DOWN);
  EXPECT_GT(TextRight(now(), c, kBar), narrow + 100) << "nothing below the end";
  key(VK_HOME);
  EXPECT_TRUE(now() == top) << "Home";
  key(VK_UP);
  EXPECT_TRUE(now() == top) << "nothing above the top";

  // The scroll command is in the second short of mp2. The message is posted, so nothing moves
  // until Pump.
  WinPostMsg(text, WM_VSCROLL, 0, MPFROM2SHORT(0, SB_LINEDOWN));
  Pump();
  // Compared with the picture taken after VK_DOWN, so both ways must scroll by exactly the same
  // amount.
  EXPECT_TRUE(now() == down) << "the wheel's SB_LINEDOWN is a line";
  WinPostMsg(text, WM_VSCROLL, 0, MPFROM2SHORT(0, SB_LINEUP));
  Pump();
  EXPECT_TRUE(now() == top) << "the wheel's SB_LINEUP";

  // The click takes frame coordinates, so the client's place is added. Two pels above the client's
  // bottom lies below the thumb, which is at the top.
  PmHeadlessClick(win, c.x + c.cx - kBar / 2, c.y + 2);
  Pump();
  EXPECT_TRUE(now() == page) << "a click on the bar below the thumb is a page";
  key(VK_HOME);
  // The thumb taken at the top and dragged to the bottom: the end.
  const SHORT barX = static_cast<SHORT>(c.cx - kBar / 2);
  WinPostMsg(text, WM_BUTTON1DOWN, MPFROM2SHORT(barX, c.cy - 3), 0);
  WinPostMsg(text, WM_MOUSEMOVE, MPFROM2SHORT(barX, c.cy / 2), 0);
  // The half-way picture has to be taken before the next move is posted, so the queue is emptied
  // here.
  Pump();
  const LONG halfway = TextRight(now(), c, kBar);
  WinPostMsg(text, WM_MOUSEMOVE, MPFROM2SHORT(barX, 0), 0);
  WinPostMsg(text, WM_BUTTON1UP, MPFROM2SHORT(barX, 0), 0);
  Pump();
  EXPECT_GT(TextRight(now(), c, kBar), narrow + 100) << "the thumb dragged to the bottom";
  EXPECT_LT(halfway, narrow + 100) << "half-way is not the end";
  // Moves back to where the drag began, now with the button up. If the drag were still on, this
  // would return the panel to the top and the wide line would be gone.
  WinPostMsg(text, WM_MOUSEMOVE, MPFROM2SHORT(barX, c.cy - 3), 0);
  Pump();
  EXPECT_GT(TextRight(now(), c, kBar), narrow + 100) << "let go, the thumb no longer follows";

  // A panel that fits has no bar, and the keys leave it.
  ASSERT_EQ(WinSendMsg(h, HM_DISPLAY_HELP, MPFROMSHORT(2), HM_RESOURCEID), 0u);
  Pump();
  const std::vector<ULONG> shortPanel = now();
  // The same two places as in the check for the bar above, with the opposite result: the column of
  // the bar looks like the middle of the page.
  EXPECT_EQ(shortPanel[2 * c.cx + c.cx - kBar / 2], shortPanel[2 * c.cx + c.cx / 2])
      << "no bar on a panel that fits";
  key(VK_END);
  EXPECT_TRUE(now() == shortPanel);
  WinDestroyHelpInstance(h);
}
