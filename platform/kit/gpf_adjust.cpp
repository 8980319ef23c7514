// Proportional resizing of a window's children and the dialog keys.
//
// Supported: GpfAdjustControlSize (with the 1000 x 1000 reference for sizes
// that are not meaningful), GpfSetTabulation (Tab, Backtab and the arrow
// keys among WS_TABSTOP children).
#include <algorithm>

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

void ScaleChildren(Window *w, Size from, Size to) {
  const HWND h = w->hwnd;
  for (HWND ch : std::vector<HWND>(w->children)) {
    Window *c = W(ch);
    if (!c) continue;
    SetPos(c, 0, ScaleRound(c->x, to.cx, from.cx), ScaleRound(c->y, to.cy, from.cy),
           ScaleRound(c->cx, to.cx, from.cx), ScaleRound(c->cy, to.cy, from.cy),
           SWP_MOVE | SWP_SIZE);
    if (!(w = W(h))) return;
  }
}

} // namespace

} // namespace pm

using namespace pm;

BOOL GpfAdjustControlSize(HWND hwnd, MPARAM mpOld, MPARAM mpNew) {
  if (!OnQueueThread()) return kFalse;
  Window *w = WCheck(hwnd);
  if (!w) return kFalse;
  const Size from{SHORT1FROMMP(mpOld), SHORT2FROMMP(mpOld)};
  const Size to{SHORT1FROMMP(mpNew), SHORT2FROMMP(mpNew)};
  const Size reference{kReferenceSide, kReferenceSide};
  PaintBatch batch;
  KitLayout &layout = Kit().layouts[hwnd];
  if (!Meaningful(to)) {
    if (Meaningful(from) && !layout.atReference) {
      layout.kept.clear();
      for (HWND ch : w->children)
        if (const Window *c = W(ch)) layout.kept.push_back({ch, c->x, c->y, c->cx, c->cy});
      layout.keptCx = static_cast<SHORT>(from.cx);
      layout.keptCy = static_cast<SHORT>(from.cy);
      layout.atReference = true;
      ScaleChildren(w, from, reference);
    }
  } else if (layout.atReference) {
    layout.atReference = false;
    if (to.cx == layout.keptCx && to.cy == layout.keptCy) {
      const std::vector<KitLayout::Kept> kept = std::move(layout.kept);
      for (const KitLayout::Kept &k : kept)
        if (Window *c = W(k.hwnd); c && c->parent == hwnd)
          SetPos(c, 0, k.x, k.y, k.cx, k.cy, SWP_MOVE | SWP_SIZE);
    } else {
      layout.kept.clear();
      ScaleChildren(w, reference, to);
    }
  } else if (Meaningful(from) && (from.cx != to.cx || from.cy != to.cy)) {
    ScaleChildren(w, from, to);
  }
  if ((w = W(hwnd))) Invalidate(w, nullptr, true);
  return kTrue;
}

MRESULT GpfSetTabulation(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg != WM_CHAR || !OnQueueThread()) return kFalse;
  Window *w = WCheck(hwnd);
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
