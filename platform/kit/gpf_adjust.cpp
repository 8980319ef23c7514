// Proportional resizing of a window's children and the dialog keys.
//
// Supported: GpfAdjustControlSize (each place computed from the child's
// basis, with the 1000 x 1000 reference for sizes that are not meaningful), GpfSetTabulation (Tab,
// Backtab and the arrow keys among WS_TABSTOP children), GpfQueryMinimumSize.
#include <algorithm>
#include <cmath>

#include "gpf_internal.h"
#include "win_internal.h"

namespace pm {

namespace {

constexpr LONG kReferenceSide = 1000; // pels, the size children wait at while minimized
constexpr LONG kMeaningfulSide = 8;   // pels; smaller sides are not a real layout

struct Size {
  LONG cx, cy;
};

bool Meaningful(Size s) { return s.cx >= kMeaningfulSide && s.cy >= kMeaningfulSide; }

// v * num / den rounded to the nearest integer, halves away from zero
// (den > 0).
LONG ScaleRound(LONG v, LONG num, LONG den) {
  const int64_t p = static_cast<int64_t>(v) * num;
  const int64_t q = (2 * (p < 0 ? -p : p) + den) / (2 * static_cast<int64_t>(den));
  return static_cast<LONG>(p < 0 ? -q : q);
}

using Rect = KitLayout::Rect;

Rect PlaceOf(const Window *c) { return {c->x, c->y, c->cx, c->cy}; }

// A child's place at a window size: its basis scaled by the ratio of the
// sizes, each value rounded once.
Rect Scaled(const KitLayout::Child &k, Size to) {
  return {ScaleRound(k.basis.x, to.cx, k.basisCx), ScaleRound(k.basis.y, to.cy, k.basisCy),
          ScaleRound(k.basis.cx, to.cx, k.basisCx), ScaleRound(k.basis.cy, to.cy, k.basisCy)};
}

// Brings the layout up to date with w's children, which stand at size `at`:
// a child the kit has not placed, or that was moved since, takes its
// present place as its basis; children that are gone are forgotten.
void Learn(const Window *w, KitLayout *layout, Size at) {
  std::map<HWND, KitLayout::Child> known;
  for (HWND ch : w->children) {
    const Window *c = W(ch);
    if (!c) continue;
    const Rect now = PlaceOf(c);
    const auto it = layout->children.find(ch);
    if (it != layout->children.end() && it->second.placed == now)
      known[ch] = it->second;
    else
      known[ch] = KitLayout::Child{now, at.cx, at.cy, now};
  }
  layout->children = std::move(known);
}

// Places every known child of hwnd for the window size `to`.
void PlaceChildren(HWND hwnd, Size to) {
  const Window *w = W(hwnd);
  if (!w) return;
  for (HWND ch : std::vector<HWND>(w->children)) {
    auto layout = Kit().layouts.find(hwnd);
    if (layout == Kit().layouts.end()) return;
    const auto k = layout->second.children.find(ch);
    Window *c = W(ch);
    if (!c || k == layout->second.children.end()) continue;
    const Rect r = Scaled(k->second, to);
    k->second.placed = r;
    SetPos(c, 0, r.x, r.y, r.cx, r.cy, SWP_MOVE | SWP_SIZE);
    if (!W(hwnd)) return;
  }
}

// The smallest window side s at which a child side of `side` pels out of a
// window side of `of` pels scales to at least `need` pels (ScaleRound).
LONG SideFor(LONG need, LONG side, LONG of) {
  if (need <= 0) return 0;
  if (side <= 0) return 0; // nothing to give it room in
  const int64_t num = 2 * static_cast<int64_t>(of) * need - of,
                den = 2 * static_cast<int64_t>(side);
  return static_cast<LONG>((num + den - 1) / den);
}

} // namespace

} // namespace pm

using namespace pm;

BOOL GpfQueryMinimumSize(HWND hwnd, ULONG cNeeds, const GpfChildNeed *needs, SIZEL *psizl) {
  if (!Running() || !psizl || (cNeeds > 0 && !needs)) return kFalse;
  const Window *w = W(hwnd);
  if (!w) return kFalse;
  const auto layout = Kit().layouts.find(hwnd);
  SIZEL least{0, 0};
  for (HWND ch : w->children) {
    const Window *c = W(ch);
    if (!c) continue;
    // The child's basis, or its present place at the present size.
    KitLayout::Child k{PlaceOf(c), w->cx, w->cy, PlaceOf(c)};
    if (layout != Kit().layouts.end() && !layout->second.atReference) {
      const auto it = layout->second.children.find(ch);
      if (it != layout->second.children.end() && it->second.placed == k.placed) k = it->second;
    }
    double cx = 0, cy = 0;
    if (StaticContentSize(c, &cx, &cy)) {
      // A pel to spare each way: a text placed by its centre may round
      // by one.
      cx += 2;
      cy += 1;
    }
    for (ULONG i = 0; i < cNeeds; ++i)
      if (needs[i].hwnd == ch) {
        cx = std::max<double>(cx, needs[i].cx);
        cy = std::max<double>(cy, needs[i].cy);
      }
    least.cx = std::max(least.cx, SideFor(static_cast<LONG>(std::ceil(cx)), k.basis.cx, k.basisCx));
    least.cy = std::max(least.cy, SideFor(static_cast<LONG>(std::ceil(cy)), k.basis.cy, k.basisCy));
  }
  *psizl = least;
  return kTrue;
}

BOOL GpfAdjustControlSize(HWND hwnd, MPARAM mpOld, MPARAM mpNew) {
  if (!Running()) return kFalse;
  Window *w = W(hwnd);
  if (!w) return kFalse;
  const Size from{SHORT1FROMMP(mpOld), SHORT2FROMMP(mpOld)};
  const Size to{SHORT1FROMMP(mpNew), SHORT2FROMMP(mpNew)};
  const Size reference{kReferenceSide, kReferenceSide};
  PaintBatch batch;
  KitLayout &layout = Kit().layouts[hwnd];
  if (!Meaningful(to)) {
    if (Meaningful(from) && !layout.atReference) {
      Learn(w, &layout, from);
      layout.atReference = true;
      PlaceChildren(hwnd, reference);
    }
  } else if (layout.atReference) {
    Learn(w, &layout, reference);
    layout.atReference = false;
    PlaceChildren(hwnd, to);
  } else if (Meaningful(from)) {
    Learn(w, &layout, from);
    if (from.cx != to.cx || from.cy != to.cy) PlaceChildren(hwnd, to);
  } else {
    Learn(w, &layout, to); // a first sizing: the children stand where they belong
  }
  if ((w = W(hwnd))) Invalidate(w, nullptr, true);
  return kTrue;
}

MRESULT GpfSetTabulation(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg != WM_CHAR || !Running()) return kFalse;
  Window *w = W(hwnd);
  const USHORT flags = USHORT1FROMMP(mp1);
  if (!w || (flags & KC_KEYUP) || !(flags & KC_VIRTUALKEY)) return kFalse;
  int step;
  switch (USHORT2FROMMP(mp2)) {
  case VK_TAB:
  case VK_RIGHT:
  case VK_DOWN: step = 1; break;
  case VK_BACKTAB:
  case VK_LEFT:
  case VK_UP: step = -1; break;
  default: return kFalse;
  }
  std::vector<HWND> stops;
  for (HWND ch : w->children)
    if (const Window *c = W(ch); c && (c->style & WS_TABSTOP) && (c->style & WS_VISIBLE))
      stops.push_back(ch);
  if (stops.empty()) return kFalse;
  const auto it = std::find(stops.begin(), stops.end(), S().focus);
  const long n = static_cast<long>(stops.size());
  long i = it == stops.end() ? (step > 0 ? -1 : 0) : it - stops.begin();
  i = ((i + step) % n + n) % n;
  SetFocusTo(stops[static_cast<size_t>(i)]);
  return kTrue;
}
