// Where the wheel's labels and symbols go so that none covers another: the
// pel boxes they fill, the cusp labels turned along the ring, and the body
// symbols moved along their ring and inward. Wherever nothing meets, the
// places are the plain rule's, pel for pel. All integer arithmetic.
#include <cstdio>
#include <cstring>

#include "wheel_routines.h"

namespace rotula {

namespace {

constexpr LONG kMostLabelTurn = 90;   // degrees a cusp label may be turned
constexpr int kMostLabelRounds = 720; // rounds of pushing labels apart
constexpr LONG kMostLabelOffset = 15; // degrees between a label's sign and its texts
constexpr SHORT kMostBodyTurn = 90;   // degrees a body symbol may be moved along its ring

LONG Abs(LONG v) { return v < 0 ? -v : v; }

// The rows and columns of a glyph that hold ink; false for an empty one.
bool GlyphInk(const Glyph &glyph, LONG *c0, LONG *r0, LONG *c1, LONG *r1) {
  *c0 = *r0 = kGlyphSize;
  *c1 = *r1 = -1;
  for (LONG row = 0; row < kGlyphSize; ++row)
    for (LONG col = 0; col < kGlyphSize; ++col) {
      if (!((glyph[row * 2 + col / 8] >> (7 - col % 8)) & 1)) continue;
      if (col < *c0) *c0 = col;
      if (col > *c1) *c1 = col;
      if (row < *r0) *r0 = row;
      if (row > *r1) *r1 = row;
    }
  return *c1 >= 0;
}

// The boxes of one side of a cusp label: its sign [0], degree [1] and
// minute [2].
struct SideBoxes {
  PelBox box[3];
};

bool AnyMeet(const PelBox *a, int na, const PelBox *b, int nb) {
  for (int i = 0; i < na; ++i)
    for (int j = 0; j < nb; ++j)
      if (BoxesMeet(a[i], b[j])) return true;
  return false;
}

// Screen angle of a label side's sign: counterclockwise from the left
// (sign -1), the opposite side half a turn on.
LONG SideAngle(LONG m, LONG x, int side, const LabelSide &place) {
  return ScreenAngle(x, m) + place.shift + (side ? 180 : 0);
}

bool SelfMeets(const SideBoxes &s) {
  return BoxesMeet(s.box[0], s.box[1]) || BoxesMeet(s.box[0], s.box[2]) ||
         BoxesMeet(s.box[1], s.box[2]);
}

} // namespace

bool BoxesMeet(const PelBox &a, const PelBox &b) {
  return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

PelBox GlyphBox(const Glyph &glyph, POINTL topLeft, const LONG resolution[2]) {
  const LONG sx = GpiImageDrawnSide(kGlyphSize, resolution[0]);
  const LONG sy = GpiImageDrawnSide(kGlyphSize, resolution[1]);
  const LONG x0 = topLeft.x - (sx - kGlyphSize) / 2;
  const LONG top = topLeft.y + (sy - kGlyphSize) / 2;
  LONG c0, r0, c1, r1;
  if (!GlyphInk(glyph, &c0, &r0, &c1, &r1)) c0 = r0 = 0, c1 = r1 = kGlyphSize - 1;
  return PelBox{x0 + c0 * sx / kGlyphSize, top - ((r1 + 1) * sy + kGlyphSize - 1) / kGlyphSize + 1,
                x0 + ((c1 + 1) * sx + kGlyphSize - 1) / kGlyphSize - 1,
                top - r0 * sy / kGlyphSize};
}

PelBox TextBox(HPS hps, POINTL p, LONG horiz, LONG vert, const char *text) {
  GpiSetTextAlignment(hps, horiz, vert);
  POINTL corner[TXTBOX_COUNT];
  if (!GpiQueryTextBox(hps, static_cast<LONG>(std::strlen(text)), text, TXTBOX_COUNT, corner))
    return PelBox{p.x, p.y, p.x, p.y};
  return PelBox{p.x + corner[TXTBOX_BOTTOMLEFT].x, p.y + corner[TXTBOX_BOTTOMLEFT].y,
                p.x + corner[TXTBOX_TOPRIGHT].x, p.y + corner[TXTBOX_TOPRIGHT].y};
}

CuspLabelStyle CuspStyle(LONG n) {
  // Near the top and bottom the texts sit left and right of the cusp line;
  // near the left and right they sit above and below it. The offset's sign
  // keeps the degree before the minute in reading order.
  if (n == 3) return CuspLabelStyle{TA_RIGHT, TA_HALF, TA_LEFT, TA_HALF, -kLabelOffset};
  if (n == 1 || n == 2 || n == 12)
    return CuspLabelStyle{TA_CENTER, TA_BOTTOM, TA_CENTER, TA_TOP, -kLabelOffset};
  return CuspLabelStyle{TA_RIGHT, TA_HALF, TA_LEFT, TA_HALF, kLabelOffset};
}

CuspLabelTexts CuspTexts(LONG x) {
  CuspLabelTexts t;
  const LONG d = x / kArcSecDegree;
  std::snprintf(t.degrees, sizeof t.degrees, "%d", static_cast<int>(d % 30));
  std::snprintf(t.minutes, sizeof t.minutes, "%02d",
                static_cast<int>(x % kArcSecDegree / kArcSecMinute));
  t.sign[0] = d / 30;
  t.sign[1] = (d + 180) % 360 / 30;
  return t;
}

CuspSidePoints CuspSideAt(const POINTL *centre, const POINTL *symOrigin, LONG R,
                          const LONG resolution[2], LONG m, LONG x, int side,
                          const LabelSide &place) {
  const LONG ring = R - kRingMid;
  const SHORT a = static_cast<SHORT>(ScreenAngle(x, m) + place.shift);
  const SHORT before = static_cast<SHORT>(a - place.offset);
  const SHORT after = static_cast<SHORT>(a + place.offset);
  // The cusp's own side is drawn with sign -1, the opposite with +1: the
  // degree stands after the cusp line on its own side, before it opposite.
  CuspSidePoints p;
  if (side == 0) {
    p.sign = PolarPoint(resolution, symOrigin, a, ring, -1);
    p.degree = PolarPoint(resolution, centre, after, ring, -1);
    p.minute = PolarPoint(resolution, centre, before, ring, -1);
  } else {
    p.sign = PolarPoint(resolution, symOrigin, a, ring, +1);
    p.degree = PolarPoint(resolution, centre, before, ring, +1);
    p.minute = PolarPoint(resolution, centre, after, ring, +1);
  }
  return p;
}

namespace {

SideBoxes SideBoxesAt(HPS hps, const POINTL *centre, const POINTL *symOrigin, LONG R,
                      const LONG resolution[2], LONG m, LONG n, LONG x, int side,
                      const LabelSide &place) {
  const CuspSidePoints p = CuspSideAt(centre, symOrigin, R, resolution, m, x, side, place);
  const CuspLabelStyle style = CuspStyle(n);
  const CuspLabelTexts t = CuspTexts(x);
  SideBoxes s;
  s.box[0] = GlyphBox(SignGlyph[t.sign[side]], p.sign, resolution);
  s.box[1] = TextBox(hps, p.degree, style.degH, style.degV, t.degrees);
  s.box[2] = TextBox(hps, p.minute, style.minH, style.minV, t.minutes);
  return s;
}

} // namespace

void LayoutCuspLabels(HPS hps, const POINTL *centre, const POINTL *symOrigin, LONG R,
                      const LONG resolution[2], LONG m, const LONG house[6],
                      const LONG cusp[6], LabelSide place[6][2], PelBox taken[36]) {
  SideBoxes boxes[12];
  auto at = [&](int k, int s) {
    return SideBoxesAt(hps, centre, symOrigin, R, resolution, m, house[k], cusp[k], s,
                       place[k][s]);
  };
  // A side at its turn, its texts as far from its sign as the rule says,
  // or further where the drawn sizes make them meet it.
  auto settle = [&](int k, int s) {
    const LONG o = CuspStyle(house[k]).offset;
    place[k][s].offset = o;
    boxes[2 * k + s] = at(k, s);
    while (SelfMeets(boxes[2 * k + s]) && Abs(place[k][s].offset) < kMostLabelOffset) {
      place[k][s].offset += o < 0 ? -1 : 1;
      boxes[2 * k + s] = at(k, s);
    }
  };
  for (int k = 0; k < 6; ++k)
    for (int s = 0; s < 2; ++s) {
      place[k][s].shift = 0;
      settle(k, s);
    }
  // Sides that meet no other stay. Each pair that meets is pushed apart by
  // a degree each way along the ring, the one behind back and the one ahead
  // on, until no two meet: so the labels keep their order and spread as
  // little as the drawn sizes need.
  for (int round = 0; round < kMostLabelRounds; ++round) {
    bool moved = false;
    LONG push[12] = {0};
    for (int i = 0; i < 12; ++i)
      for (int j = i + 1; j < 12; ++j) {
        if (!AnyMeet(boxes[i].box, 3, boxes[j].box, 3)) continue;
        const LONG ai = SideAngle(m, cusp[i / 2], i % 2, place[i / 2][i % 2]);
        const LONG aj = SideAngle(m, cusp[j / 2], j % 2, place[j / 2][j % 2]);
        LONG ahead = (aj - ai) % 360; // how far j lies counterclockwise of i
        if (ahead < 0) ahead += 360;
        const LONG dir = ahead == 0 || ahead > 180 ? -1 : 1;
        push[i] -= dir;
        push[j] += dir;
      }
    for (int i = 0; i < 12; ++i) {
      if (push[i] == 0) continue;
      LabelSide &p = place[i / 2][i % 2];
      const LONG step = push[i] > 0 ? 1 : -1;
      if (Abs(p.shift + step) > kMostLabelTurn) continue;
      p.shift += step;
      settle(i / 2, i % 2);
      moved = true;
    }
    if (!moved) break;
  }
  for (int i = 0; i < 12; ++i)
    for (int b = 0; b < 3; ++b) taken[3 * i + b] = boxes[i].box[b];
}

void LayoutBodies(const LONG body[10], LONG R, LONG g, LONG m, const LONG resolution[2],
                  const POINTL *symOrigin, const PelBox *taken, int takenCount,
                  BodyPlace place[10]) {
  LONG rad[10];
  SymbolRadii(body, R, g, rad);
  PelBox box[10];
  for (int i = 0; i < 10; ++i) {
    place[i] = BodyPlace{ScreenAngle(body[i], m), rad[i], false};
    box[i] = GlyphBox(BodyGlyph[i], PolarPoint(resolution, symOrigin, place[i].angle, rad[i], -1),
                      resolution);
  }
  bool fixed[10];
  for (int i = 0; i < 10; ++i) {
    fixed[i] = !AnyMeet(&box[i], 1, taken, takenCount);
    for (int j = 0; j < 10; ++j)
      if (j != i && BoxesMeet(box[i], box[j])) fixed[i] = false;
  }
  const LONG ring = R - kBodyRing < kMinBodyRadius ? kMinBodyRadius : R - kBodyRing;
  const long long sx = GpiImageDrawnSide(kGlyphSize, resolution[0]);
  for (int i = 0; i < 10; ++i) {
    if (fixed[i]) continue;
    const SHORT trueAngle = ScreenAngle(body[i], m);
    // Cost of a place: how far it lies from the body's own point on the
    // first ring, in hundredths of a pel, along the ring plus inward.
    long long best = -1;
    BodyPlace chosen = place[i];
    PelBox chosenBox = box[i];
    for (LONG r = ring; r >= kMinBodyRadius; --r) {
      const long long inward = static_cast<long long>(ring - r) * resolution[0] / 10;
      if (best >= 0 && inward >= best) break;
      for (SHORT step = 0; step <= 2 * kMostBodyTurn; ++step) {
        const SHORT turn = static_cast<SHORT>(step % 2 ? (step + 1) / 2 : -(step / 2));
        const long long along =
            static_cast<long long>(Abs(turn)) * r * resolution[0] / 573; // 1/100 pel
        const long long cost = inward + along;
        if (best >= 0 && cost >= best) {
          if (along >= best) break;
          continue;
        }
        const SHORT a = static_cast<SHORT>(trueAngle + turn);
        const PelBox b =
            GlyphBox(BodyGlyph[i], PolarPoint(resolution, symOrigin, a, r, -1), resolution);
        bool clear = !AnyMeet(&b, 1, taken, takenCount);
        for (int j = 0; j < 10 && clear; ++j)
          if (j != i && fixed[j] && BoxesMeet(b, box[j])) clear = false;
        if (!clear) continue;
        best = cost;
        // Moved along the ring by more than half its width, a symbol no
        // longer stands over its longitude: a tick shows where that is.
        chosen = BodyPlace{a, r, along > sx * 50};
        chosenBox = b;
      }
    }
    place[i] = chosen;
    box[i] = chosenBox;
    fixed[i] = true;
  }
}

} // namespace rotula
