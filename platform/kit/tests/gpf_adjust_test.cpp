// Proportional resizing: the desktop resizing a frame whose client hands
// WM_SIZE to GpfAdjustControlSize; any sequence of sizes ending as one
// change there; minimize and restore; rounding; children the program moves;
// sizes that are not meaningful.
#include "win_test_support.h"

using namespace wintest;

namespace {

// Checks how children follow their window's size, comparing places in pels. The fixture builds a
// 200 x 120 frame whose client hands WM_SIZE to GpfAdjustControlSize; most tests resize, minimize
// or restore that frame through the headless desktop, pump the queue and read the places back.
// Expected places are either worked out by hand or taken from a twin frame sized in one step. The
// rounding test calls the kit directly on a plain object window instead, so there the sizes are
// just the call's parameters.
struct Place {
  LONG x, y, cx, cy;
  bool operator==(const Place &o) const { return x == o.x && y == o.y && cx == o.cx && cy == o.cy; }
};

std::ostream &operator<<(std::ostream &os, const Place &p) {
  return os << "(" << p.x << ", " << p.y << ") " << p.cx << " x " << p.cy;
}

Place PlaceOf(HWND h) {
  SWP swp;
  WinQueryWindowPos(h, &swp);
  return {swp.x, swp.y, swp.cx, swp.cy};
}

MRESULT AdjustingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // WM_SIZE carries the old size in mp1 and the new one in mp2, the order the kit's call takes.
  // The message still goes on to RecordingProc, so the tests can find it in the log.
  if (msg == WM_SIZE) GpfAdjustControlSize(hwnd, mp1, mp2);
  return RecordingProc(hwnd, msg, mp1, mp2);
}

class Adjust : public Headless {
protected:
  void SetUp() override {
    Headless::SetUp();
    ASSERT_TRUE(WinRegisterClass(hab, "Adjusting", AdjustingProc, 0, 16));
    frame = Build(&client, &a, &b, &inner, &innerClient);
    Pump();
    // Pumped first and cleared after, so that a test finds only the messages its own steps cause,
    // not those of building the windows.
    Log().clear();
  }
  // A 200 x 120 frame whose client holds two controls and a child frame
  // with a border and its own client.
  HWND Build(HWND *cl, HWND *ca, HWND *cb, HWND *fi, HWND *ci) {
    const HWND f = Frame(200, 120, "Adjusting", cl);
    *ca = Child(*cl, 16, 100, 80, 10, 1);
    *cb = Child(*cl, 9, 3, 41, 7, 2);
    ULONG fcf = 0;
    *fi = WinCreateWindow(*cl, WC_FRAME, "", WS_VISIBLE | FS_BORDER, 100, 10, 90, 100, *cl,
                          HWND_TOP, 3, &fcf, nullptr);
    *ci = WinCreateWindow(*fi, "Recording", "", WS_VISIBLE, 0, 0, 0, 0, *fi, HWND_TOP, FID_CLIENT,
                          nullptr, nullptr);
    return f;
  }
  HWND Child(HWND parent, LONG x, LONG y, LONG cx, LONG cy, ULONG id) {
    return WinCreateWindow(parent, "Recording", "", WS_VISIBLE, x, y, cx, cy, parent, HWND_TOP, id,
                           nullptr, nullptr);
  }
  HWND frame = 0, client = 0, a = 0, b = 0, inner = 0, innerClient = 0;
};

} // namespace

// The factors are 400 / 200 = 2 across and 120 / 120 = 1 up, so y and height must come out
// unchanged.
TEST_F(Adjust, DoublingTheWidthDoublesXAndWidth) {
  ASSERT_TRUE(PmHeadlessResize(frame, 400, 120));
  Pump();
  EXPECT_EQ(PlaceOf(a), (Place{32, 100, 160, 10}));
  EXPECT_EQ(PlaceOf(b), (Place{18, 3, 82, 7}));
  EXPECT_EQ(PlaceOf(inner), (Place{200, 10, 180, 100}));
  EXPECT_EQ(PlaceOf(innerClient), (Place{1, 1, 178, 98})) << "the inner frame's border is 1 pel";
  // The inner frame lays out its own client: 180 x 100 less a pel on each side is 178 x 98,
  // reached with a single WM_SIZE.
  ASSERT_EQ(Find(WM_SIZE, innerClient).size(), 1u);
  EXPECT_EQ(Find(WM_SIZE, innerClient)[0].mp2, MPFROM2SHORT(178, 98));
  EXPECT_FALSE(Find(WM_PAINT, client).empty()) << "the client is repainted";
  EXPECT_FALSE(Find(WM_PAINT, a).empty()) << "and its children";
}

TEST_F(Adjust, AnySequenceOfSizesEndsAsOneChangeThere) {
  const Place original[] = {PlaceOf(a), PlaceOf(b), PlaceOf(inner), PlaceOf(innerClient)};
  struct Step {
    LONG cx, cy; // 0 x 0: minimize, then restore
  };
  // A border dragged in small steps (each rounding loses a little), a
  // tiny size, a minimized window resized meanwhile, and growing again.
  std::vector<Step> drag;
  // Runs from 197 x 118 down to 110 x 60.
  for (LONG i = 1; i <= 30; ++i) drag.push_back({200 - 3 * i, 120 - 2 * i});
  const struct Case {
    const char *what;
    std::vector<Step> steps;
    LONG cx, cy; // the size reached last
  } cases[] = {
      {"30 small shrinks and back", drag, 200, 120},
      {"80 x 40 and back", {{80, 40}}, 200, 120},
      {"a few pels high and back", {{150, 9}, {9, 150}}, 200, 120},
      {"shrinks, minimized, then larger", {{173, 97}, {0, 0}, {151, 83}}, 317, 203},
      {"growing in odd steps", {{201, 121}, {233, 157}, {299, 131}, {401, 119}}, 517, 263},
  };
  // Each case ends back at 200 x 120, so the next starts from the same layout. The sides of 9 pels
  // lie just above the limit of 8 and do scale: at 150 x 9 the height 7 of b is 0.525, rounded to
  // 1, and must still come back as 7.
  for (const Case &c : cases) {
    for (const Step &s : c.steps) {
      if (s.cx == 0) {
        PmHeadlessMinimize(frame);
        PmHeadlessRestore(frame);
      } else {
        PmHeadlessResize(frame, s.cx, s.cy);
      }
      Pump();
    }
    PmHeadlessResize(frame, c.cx, c.cy);
    Pump();
    // The same frame made anew and sized there at once.
    HWND cl, ca, cb, fi, ci;
    // The twin goes through the same Build, so its windows differ from the first frame's just in
    // the sizes they have been through.
    const HWND twin = Build(&cl, &ca, &cb, &fi, &ci);
    Pump();
    PmHeadlessResize(twin, c.cx, c.cy);
    Pump();
    EXPECT_EQ(PlaceOf(a), PlaceOf(ca)) << c.what;
    EXPECT_EQ(PlaceOf(b), PlaceOf(cb)) << c.what;
    EXPECT_EQ(PlaceOf(inner), PlaceOf(fi)) << c.what;
    EXPECT_EQ(PlaceOf(innerClient), PlaceOf(ci)) << c.what;
    WinDestroyWindow(twin);
    // Back at the first size the factors are 1, so a place computed from an already rounded one
    // would show up here.
    PmHeadlessResize(frame, 200, 120);
    Pump();
    EXPECT_EQ(PlaceOf(a), original[0]) << c.what << ": the first size gives the first layout";
    EXPECT_EQ(PlaceOf(b), original[1]) << c.what;
    EXPECT_EQ(PlaceOf(inner), original[2]) << c.what;
    EXPECT_EQ(PlaceOf(innerClient), original[3]) << c.what;
  }
}

// A child's basis belongs to the window size at which it was set. Here a and late get theirs at
// 100 x 60, while b keeps its own from 200 x 120, so one resize scales them by different factors.
TEST_F(Adjust, AChildMovedByTheProgramScalesFromItsNewPlace) {
  PmHeadlessResize(frame, 100, 60);
  Pump();
  WinSetWindowPos(a, 0, 10, 20, 30, 8, SWP_MOVE | SWP_SIZE);
  const HWND late = Child(client, 50, 30, 25, 5, 4); // made at 100 x 60
  // From 100 x 60 the factors are 3 across and 4 up: a's 10, 20, 30 x 8 becomes 30, 80, 90 x 32.
  PmHeadlessResize(frame, 300, 240);
  Pump();
  EXPECT_EQ(PlaceOf(a), (Place{30, 80, 90, 32}));
  EXPECT_EQ(PlaceOf(late), (Place{150, 120, 75, 20}));
  // b from its first place 9, 3, 41 x 7 at 200 x 120: 13.5, 6, 61.5 x 14.
  EXPECT_EQ(PlaceOf(b), (Place{14, 6, 62, 14})) << "the others keep their first places";
}

TEST_F(Adjust, MinimizeAndRestoreGiveBackTheLayout) {
  const Place before[] = {PlaceOf(a), PlaceOf(b), PlaceOf(inner)};
  PmHeadlessMinimize(frame);
  Pump();
  EXPECT_EQ(PlaceOf(a), before[0]) << "nothing moves while minimized";
  PmHeadlessRestore(frame);
  Pump();
  EXPECT_EQ(PlaceOf(a), before[0]);
  EXPECT_EQ(PlaceOf(b), before[1]);
  EXPECT_EQ(PlaceOf(inner), before[2]);
  // The width factor is now 6.4, so places are rounded (16 gives 102.4, hence 102), and minimizing
  // must not round them a second time.
  PmHeadlessResize(frame, 1280, 700);
  Pump();
  const Place big[] = {PlaceOf(a), PlaceOf(b), PlaceOf(inner)};
  PmHeadlessMinimize(frame);
  PmHeadlessRestore(frame);
  Pump();
  EXPECT_EQ(PlaceOf(a), big[0]);
  EXPECT_EQ(PlaceOf(b), big[1]);
  EXPECT_EQ(PlaceOf(inner), big[2]);
}

TEST_F(Adjust, RestoringToAnotherSizeScalesFromTheSizeBefore) {
  // The scale must come from 200 x 120, the last size before minimizing: 400 / 200 and 240 / 120
  // both double the layout.
  PmHeadlessMinimize(frame);
  PmHeadlessResize(frame, 400, 240); // the desktop resized the minimized frame
  PmHeadlessRestore(frame);
  Pump();
  EXPECT_EQ(PlaceOf(a), (Place{32, 200, 160, 20})) << "twice the first layout";
}

TEST_F(Adjust, RoundsEachValueToTheNearestPel) {
  HWND w = WinCreateWindow(HWND_OBJECT, "Recording", "", 0, 0, 0, 100, 100, 0, HWND_TOP, 1, nullptr,
                           nullptr);
  struct Case {
    Place child;
    SHORT fromCx, fromCy, toCx, toCy;
    Place want;
  } cases[] = {
      {{3, 7, 5, 9}, 100, 100, 140, 100, {4, 7, 7, 9}},    // 4.2, 7.0
      {{7, 3, 9, 5}, 100, 100, 100, 140, {7, 4, 9, 7}},    // 4.2, 7.0
      {{10, 10, 20, 20}, 30, 30, 20, 20, {7, 7, 13, 13}},  // 6.67, 13.33
      {{-6, 0, 8, 8}, 100, 100, 150, 100, {-9, 0, 12, 8}}, // a child sticking out left
  };
  // In the third case the factor is 20 / 30, so 10 gives 6.67, hence 7, and 20 gives 13.33, hence
  // 13. In the last it is 1.5, and x goes from -6 to -9 with its sign kept.
  for (const Case &c : cases) {
    HWND ch = WinCreateWindow(w, "Recording", "", 0, c.child.x, c.child.y, c.child.cx, c.child.cy,
                              w, HWND_TOP, 2, nullptr, nullptr);
    ASSERT_TRUE(
        GpfAdjustControlSize(w, MPFROM2SHORT(c.fromCx, c.fromCy), MPFROM2SHORT(c.toCx, c.toCy)));
    EXPECT_EQ(PlaceOf(ch), c.want) << c.child << " from " << c.fromCx << " x " << c.fromCy << " to "
                                   << c.toCx << " x " << c.toCy;
    // A child left here would be scaled along with the next case's; a new one starts with no
    // earlier basis.
    WinDestroyWindow(ch);
  }
}

TEST_F(Adjust, SizesThatAreNotMeaningfulScaleNothing) {
  const Place was = PlaceOf(a);
  // A first sizing from nothing.
  GpfAdjustControlSize(client, MPFROM2SHORT(0, 0), MPFROM2SHORT(200, 120));
  EXPECT_EQ(PlaceOf(a), was);
  // A few pels wide counts as minimized, and comes back.
  PmHeadlessResize(frame, 5, 120);
  Pump();
  // Scaled to 5 pels, a's width of 80 would be 2.
  EXPECT_EQ(PlaceOf(a), was);
  PmHeadlessResize(frame, 200, 120);
  Pump();
  EXPECT_EQ(PlaceOf(a), was);
  // Now the old size is the one under 8 pels; a factor of 200 / 3 would carry a's x from 16 to
  // 1067.
  GpfAdjustControlSize(client, MPFROM2SHORT(3, 3), MPFROM2SHORT(200, 120));
  EXPECT_EQ(PlaceOf(a), was);
}
