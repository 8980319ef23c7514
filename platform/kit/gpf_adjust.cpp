// Proportional resizing of a window's children, and the least size at which
// they have room.
#include <algorithm>
#include <cmath>
#include <span>

#include "gpf_internal.h"
#include "win_internal.h"

namespace pm {

namespace {

constexpr LONG kMeaningfulSide = 8; // pels; smaller sides are not a real layout

using Rect = KitLayout::Rect;

Rect PlaceOf(const Window *c) { return {c->x, c->y, c->cx, c->cy}; }

// v * num / den rounded to the nearest integer, halves away from zero
// (den > 0).
LONG ScaleRound(LONG v, LONG num, LONG den) {
  const int64_t p = static_cast<int64_t>(v) * num;
  const int64_t q = (2 * (p < 0 ? -p : p) + den) / (2 * static_cast<int64_t>(den));
  return static_cast<LONG>(p < 0 ? -q : q);
}

// Brings the layout up to date with w's children, which stand for the size
// cx x cy: a child the kit has not placed, or that was moved since, takes
// its present place as its basis; children that are gone are forgotten.
void Learn(const Window *w, KitLayout *layout, LONG cx, LONG cy) {
  std::map<HWND, KitLayout::Child> known;
  for (HWND ch : w->children) {
    const Window *c = W(ch);
    if (!c) continue;
    const Rect now = PlaceOf(c);
    const auto it = layout->children.find(ch);
    known[ch] = it != layout->children.end() && it->second.placed == now
                    ? it->second
                    : KitLayout::Child{now, cx, cy, now};
  }
  layout->children = std::move(known);
}

// The smallest window side at which a child side of `side` pels out of a
// window side of `of` pels scales to at least `need` pels (ScaleRound).
LONG SideFor(LONG need, LONG side, LONG of) {
  if (need <= 0 || side <= 0) return 0;
  const int64_t num = 2 * static_cast<int64_t>(of) * need - of,
                den = 2 * static_cast<int64_t>(side);
  return static_cast<LONG>((num + den - 1) / den);
}

} // namespace

} // namespace pm

using namespace pm;

BOOL GpfQueryMinimumSize(HWND hwnd, ULONG cNeeds, const GpfChildNeed *needs, SIZEL *psizl) {
  const Window *w = W(hwnd);
  if (!Running() || !w) return kFalse;
  const auto layout = Kit().layouts.find(hwnd);
  SIZEL least{0, 0};
  for (HWND ch : w->children) {
    const Window *c = W(ch);
    if (!c) continue;
    // The child's basis, or its present place at the present size.
    KitLayout::Child k{PlaceOf(c), w->cx, w->cy, PlaceOf(c)};
    if (layout != Kit().layouts.end()) {
      const auto it = layout->second.children.find(ch);
      if (it != layout->second.children.end() && it->second.placed == k.placed) k = it->second;
    }
    double cx = 0, cy = 0;
    if (StaticContentSize(c, &cx, &cy)) {
      cx += 2; // a pel to spare each way: a text placed by its centre may round by one
      cy += 1;
    }
    for (const GpfChildNeed &n : std::span(needs, cNeeds))
      if (n.hwnd == ch) {
        cx = std::max<double>(cx, n.cx);
        cy = std::max<double>(cy, n.cy);
      }
    least.cx = std::max(least.cx, SideFor(static_cast<LONG>(std::ceil(cx)), k.basis.cx, k.basisCx));
    least.cy = std::max(least.cy, SideFor(static_cast<LONG>(std::ceil(cy)), k.basis.cy, k.basisCy));
  }
  *psizl = least;
  return kTrue;
}

BOOL GpfAdjustControlSize(HWND hwnd, MPARAM mpOld, MPARAM mpNew) {
  Window *w = W(hwnd);
  if (!Running() || !w) return kFalse;
  const LONG fromCx = SHORT1FROMMP(mpOld), fromCy = SHORT2FROMMP(mpOld);
  const LONG toCx = SHORT1FROMMP(mpNew), toCy = SHORT2FROMMP(mpNew);
  PaintBatch batch;
  KitLayout &layout = Kit().layouts[hwnd];
  if (toCx >= kMeaningfulSide && toCy >= kMeaningfulSide) { // else minimized: nothing moves
    // The size the children stand for: the old one; back from minimized,
    // the one last placed; a first sizing from nothing finds them where
    // they belong.
    if (fromCx >= kMeaningfulSide && fromCy >= kMeaningfulSide)
      layout.cx = fromCx, layout.cy = fromCy;
    else if (layout.cx == 0)
      layout.cx = toCx, layout.cy = toCy;
    Learn(w, &layout, layout.cx, layout.cy);
    const bool moves = layout.cx != toCx || layout.cy != toCy;
    layout.cx = toCx;
    layout.cy = toCy;
    for (HWND ch : std::vector<HWND>(moves ? w->children : std::vector<HWND>{})) {
      auto found = Kit().layouts.find(hwnd);
      if (found == Kit().layouts.end()) break; // the window went meanwhile
      const auto k = found->second.children.find(ch);
      Window *c = W(ch);
      if (!c || k == found->second.children.end()) continue;
      const KitLayout::Child &b = k->second;
      k->second.placed = {
          ScaleRound(b.basis.x, toCx, b.basisCx), ScaleRound(b.basis.y, toCy, b.basisCy),
          ScaleRound(b.basis.cx, toCx, b.basisCx), ScaleRound(b.basis.cy, toCy, b.basisCy)};
      const Rect &r = k->second.placed;
      SetPos(c, 0, r.x, r.y, r.cx, r.cy, SWP_MOVE | SWP_SIZE);
    }
  }
  if ((w = W(hwnd))) Invalidate(w, nullptr, true);
  return kTrue;
}
