// Painting: invalid areas, WM_PAINT, the presentation spaces of windows,
// device contexts and the pictures of top-level frames.
//
// Each top-level frame has one picture (a Cairo RGB24 image) that every
// window in it paints into. A window's invalid area is one rectangle; its
// paint is clipped to that, within its parents, less its children and the
// siblings above it and above its parents (the controls of a window overlap
// by a pel or two where their layout rounds). What moves is invalidated.
#include <cairo-svg.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

#include "gpi_cairo.h"
#include "win_internal.h"

namespace pm {

namespace {

constexpr int kMaxPaintRounds = 10000; // a guard against procedures that never validate
// Set while PaintSyncWindows loops. A paint procedure that invalidates something ends a PaintBatch
// of its own; without this flag that would start a second loop inside the first, which finds the
// new area on its next round anyway.
bool g_inSyncPaint = false;

PelRect Intersect(const PelRect &a, const PelRect &b) {
  const LONG x = std::max(a.x, b.x), y = std::max(a.y, b.y);
  const LONG right = std::min(a.x + a.cx, b.x + b.cx), bottom = std::min(a.y + a.cy, b.y + b.cy);
  if (right <= x || bottom <= y) return PelRect{};
  return PelRect{x, y, right - x, bottom - y};
}

PelRect Union(const PelRect &a, const PelRect &b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  const LONG x = std::min(a.x, b.x), y = std::min(a.y, b.y);
  return PelRect{x, y, std::max(a.x + a.cx, b.x + b.cx) - x, std::max(a.y + a.cy, b.y + b.cy) - y};
}

// What of area (w's down coordinates) lies within w's parents; *sx, *sy
// get w's top-left corner in its root's picture.
PelRect WithinParents(const Window *w, PelRect area, LONG *sx, LONG *sy) {
  area = Intersect(area, PelRect{0, 0, w->cx, w->cy});
  LONG ox = 0, oy = 0; // the top-left corner of c's parent in w's coordinates
  for (const Window *c = w, *p; (p = W(c->parent)); c = p) {
    const PelRect at = ChildRect(p, c);
    ox -= at.x;
    oy -= at.y;
    area = Intersect(area, PelRect{ox, oy, p->cx, p->cy});
  }
  *sx = -ox;
  *sy = -oy;
  return area;
}

// The region of area that shows: within the parents, less w's visible
// children and the visible siblings above w and above its parents. The
// caller destroys it.
cairo_region_t *ShownRegion(const Window *w, const PelRect &area, LONG *sx, LONG *sy) {
  const PelRect box = WithinParents(w, area, sx, sy);
  const cairo_rectangle_int_t shown{box.x, box.y, box.cx, box.cy};
  cairo_region_t *rgn = cairo_region_create_rectangle(&shown);
  if (box.Empty()) return rgn;
  // Cuts the visible windows among parent's children [it, end) that meet
  // the box; parent's top-left corner is (dx, dy) in w's coordinates.
  auto cut = [&](const Window *parent, auto it, auto end, LONG dx, LONG dy) {
    const LONG left = box.x - dx, right = left + box.cx; // the box in parent's pels, y up
    const LONG top = parent->cy - (box.y - dy), bottom = top - box.cy;
    for (; it != end; ++it) {
      const Window *s = W(*it);
      if (!s || !(s->style & WS_VISIBLE) || s->x >= right || s->x + s->cx <= left || s->y >= top ||
          s->y + s->cy <= bottom)
        continue;
      const cairo_rectangle_int_t r{s->x + dx, FlipY(parent->cy, s->y, s->cy) + dy, s->cx, s->cy};
      cairo_region_subtract_rectangle(rgn, &r);
    }
  };
  cut(w, w->children.begin(), w->children.end(), 0, 0);
  LONG ox = 0, oy = 0;
  for (const Window *c = w, *p; (p = W(c->parent)); c = p) {
    const PelRect at = ChildRect(p, c);
    ox -= at.x;
    oy -= at.y;
    const auto above = std::find(p->children.begin(), p->children.end(), c->hwnd);
    if (above != p->children.end()) cut(p, above + 1, p->children.end(), ox, oy);
  }
  return rgn;
}

// The first window waiting to paint (synchronous ones only, when syncOnly;
// those of root's tree only, when root is given), taken off the list when
// take. A window with no invalid area left, or that no longer shows, leaves
// the list (showing again invalidates it).
HWND FirstWaiting(bool syncOnly, const Window *root, bool take) {
  std::vector<HWND> &waiting = S().waiting;
  for (size_t i = 0; i < waiting.size();) {
    Window *w = W(waiting[i]);
    if (!w || w->update.Empty() || !IsShowing(w)) {
      if (w) w->update = PelRect{};
      waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if ((!syncOnly || (w->classStyle & CS_SYNCPAINT)) && (!root || Root(w) == root)) {
      const HWND h = waiting[i];
      if (take) waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(i));
      return h;
    }
    ++i;
  }
  return 0;
}

// Paints the windows waiting: the synchronous ones, or those of root's tree.
void PaintWaiting(bool syncOnly, HWND root) {
  for (int round = 0; round < kMaxPaintRounds; ++round) {
    const Window *r = W(root);
    if (root && !r) return;
    const HWND next = FirstWaiting(syncOnly, r, true);
    if (!next) return;
    DeliverPaint(next);
  }
}

Window *TopFrameCheck(HWND hwnd) {
  Window *w = W(hwnd);
  return w && IsTopFrame(w) ? w : nullptr;
}

} // namespace

PaintBatch::PaintBatch() { ++S().paintBatch; }

PaintBatch::~PaintBatch() {
  if (--S().paintBatch > 0 || g_inSyncPaint) return;
  g_inSyncPaint = true;
  PaintWaiting(true, 0);
  g_inSyncPaint = false;
}

HWND NextPaintWindow() { return FirstWaiting(false, nullptr, false); }

MRESULT DeliverPaint(HWND hwnd) {
  Window *w = W(hwnd);
  if (!w) return 0;
  w->paintedInDispatch = false;
  const MRESULT r = Send(hwnd, WM_PAINT, 0, 0);
  if ((w = W(hwnd)) && !w->paintedInDispatch) w->update = PelRect{};
  return r;
}

void Invalidate(Window *w, const PelRect *area, bool children) {
  if (!IsShowing(w)) return;
  PaintBatch batch;
  LONG sx, sy;
  const PelRect all{0, 0, w->cx, w->cy};
  const PelRect add = WithinParents(w, area ? *area : all, &sx, &sy);
  if (!add.Empty()) {
    if (w->update.Empty()) S().waiting.push_back(w->hwnd);
    w->update = Union(w->update, add);
  }
  if (!children) return;
  for (HWND h : w->children) {
    Window *c = W(h);
    if (!c || !(c->style & WS_VISIBLE)) continue;
    const PelRect at = ChildRect(w, c);
    PelRect sub = area ? *area : all;
    sub.x -= at.x;
    sub.y -= at.y;
    if (!Intersect(sub, PelRect{0, 0, c->cx, c->cy}).Empty()) Invalidate(c, &sub, true);
  }
}

// w->changed gathers what was painted since the last present, in the root's pels. Null stands for
// the whole picture and an empty region for nothing, so whole frees it first, and afterwards an
// empty one starts the next round.
void PresentFrame(Window *w, bool whole) {
  if (whole && w->changed) {
    cairo_region_destroy(w->changed);
    w->changed = nullptr;
  }
  S().backend->Present(w);
  if (w->changed) cairo_region_destroy(w->changed);
  w->changed = cairo_region_create();
}

void PresentDirty() {
  State &s = S();
  for (size_t i = 1; i < s.slots.size(); ++i) {
    Window *w = s.slots[i].get();
    // A hidden frame keeps its dirty flag, so its picture is presented once it shows again.
    if (w && IsTopFrame(w) && w->dirty && IsShowing(w)) {
      PresentFrame(w, false);
      w->dirty = false;
    }
  }
}

void ResizeSurface(Window *root) {
  if (root->surface) cairo_surface_destroy(root->surface);
  root->surface = nullptr;
  if (root->changed) cairo_region_destroy(root->changed);
  root->changed = nullptr; // the next present shows all of the new picture
  if (root->cx <= 0 || root->cy <= 0) return;
  root->surface = S().backend->MakePicture(root);
  if (!root->surface)
    root->surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, root->cx, root->cy);
  cairo_t *cr = cairo_create(root->surface);
  const ULONG rgb = GpiColorRgb(SYSCLR_WINDOW);
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                       (rgb & 0xFF) / 255.0);
  cairo_paint(cr);
  cairo_destroy(cr);
  root->dirty = true;
  Invalidate(root, nullptr, true);
}

void FreeWindowPaint(Window *w) {
  w->update = PelRect{};
  if (w->surface) cairo_surface_destroy(w->surface);
  w->surface = nullptr;
  if (w->changed) cairo_region_destroy(w->changed);
  w->changed = nullptr;
}

} // namespace pm

using namespace pm;

BOOL WinInvalidateRect(HWND hwnd, const RECTL *prcl, BOOL fIncludeChildren) {
  if (!Running()) return kFalse;
  Window *w = W(hwnd);
  if (!w) return kFalse;
  const LONG h = prcl ? prcl->yTop - prcl->yBottom : 0;
  const PelRect r =
      prcl ? PelRect{prcl->xLeft, FlipY(w->cy, prcl->yBottom, h), prcl->xRight - prcl->xLeft, h}
           : PelRect{0, 0, w->cx, w->cy};
  Invalidate(w, &r, fIncludeChildren != kFalse);
  return kTrue;
}

HPS WinBeginPaint(HWND hwnd, HPS hps, RECTL *prclPaint) {
  if (!Running()) return 0;
  Window *w = W(hwnd);
  if (!w || hps) return 0;
  State &s = S();
  Window *root = Root(w);
  const bool showing = IsShowing(w);
  LONG sx = 0, sy = 0;
  cairo_region_t *shown = ShownRegion(w, showing ? w->update : PelRect{}, &sx, &sy);
  w->update = PelRect{};
  w->paintedInDispatch = true;
  cairo_surface_t *target = nullptr;
  if (showing) target = root->redirect ? root->redirect : root->surface;
  cairo_surface_t *scratch = nullptr;
  if (!target) target = scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  // The picture's pels are drawn into straight (an SVG snapshot's through
  // a context), within what shows.
  static std::vector<cairo_rectangle_int_t> clip;
  clip.resize(static_cast<size_t>(cairo_region_num_rectangles(shown)));
  for (size_t i = 0; i < clip.size(); ++i)
    cairo_region_get_rectangle(shown, static_cast<int>(i), &clip[i]);
  const LONG cx = std::max<LONG>(1, w->cx), cy = std::max<LONG>(1, w->cy);
  HPS result = PsCreateForImage(target, sx, sy, clip.data(), static_cast<int>(clip.size()), cx, cy,
                                s.ppmX, s.ppmY);
  if (!result) {
    cairo_t *cr = cairo_create(target);
    cairo_translate(cr, sx, sy);
    for (const cairo_rectangle_int_t &r : clip) cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_clip(cr); // an empty path clips everything away
    result = PsCreateForCairo(cr, cx, cy, s.ppmX, s.ppmY);
    cairo_destroy(cr);
  }
  if (scratch) cairo_surface_destroy(scratch);
  cairo_rectangle_int_t e;
  cairo_region_get_extents(shown, &e);
  if (result && root && showing) {
    root->dirty = true;
    const cairo_rectangle_int_t at{e.x + sx, e.y + sy, e.width, e.height};
    if (root->changed) cairo_region_union_rectangle(root->changed, &at); // the next present's
  }
  cairo_region_destroy(shown);
  if (!result) return 0;
  // The window's font and foreground colour, as its controls have them.
  if (!PsSetFontName(result, PresFont(w, PS_DEFAULT_FONT))) PsSetFontName(result, PS_DEFAULT_FONT);
  GpiSetColor(result, PresColorIndex(w->foreground, CLR_BLACK));
  const LONG bottom = FlipY(w->cy, e.y, e.height);
  RECTL rcl{e.x, bottom, e.x + e.width, bottom + e.height};
  if (e.width <= 0 || e.height <= 0) rcl = RECTL{0, 0, 0, 0};
  if (prclPaint) *prclPaint = rcl;
  // A frame's client clears its own background unless it asks the frame to.
  if (Window *p = W(w->parent); p && p->kind == Kind::kFrame && w->id == FID_CLIENT) {
    RECTL area = rcl;
    if (Send(hwnd, WM_ERASEBACKGROUND, static_cast<MPARAM>(result),
             reinterpret_cast<MPARAM>(&area)))
      PsFillRect(result, &rcl, SYSCLR_WINDOW);
  }
  return result;
}

BOOL WinEndPaint(HPS hps) {
  if (!hps) return kFalse;
  PsDestroy(hps);
  return kTrue;
}

BOOL WinFillRect(HPS hps, const RECTL *prcl, LONG lColor) {
  return prcl && PsFillRect(hps, prcl, lColor) ? kTrue : kFalse;
}

// A window's device context is the window itself.
HDC WinOpenWindowDC(HWND hwnd) { return W(hwnd) ? hwnd : 0; }

BOOL DevQueryCaps(HDC hdc, LONG lStart, LONG lCount, LONG *alArray) {
  const State &s = S();
  if (!W(hdc) || lCount < 0 || (lCount > 0 && !alArray)) return kFalse;
  BOOL ok = kTrue;
  for (LONG i = 0; i < lCount; ++i) {
    const LONG cap = lStart + i;
    alArray[i] = cap == CAPS_HORIZONTAL_RESOLUTION ? s.ppmX
                 : cap == CAPS_VERTICAL_RESOLUTION ? s.ppmY
                                                   : 0;
    if (!alArray[i]) ok = kFalse;
  }
  return ok;
}

namespace {

// Where a snapshot's bytes go: our own stream, so that a failure keeps the
// system's reason (Cairo's own file writing keeps only "write error").
struct SnapshotFile {
  std::FILE *f = nullptr;
  int error = 0; // errno of the first failed write
};

// Cairo calls this for each piece of output. After the first failure nothing more is written, so
// error keeps the original reason; EIO stands in when the system left errno at 0.
cairo_status_t WriteSnapshotBytes(void *closure, const unsigned char *data, unsigned int length) {
  SnapshotFile *out = static_cast<SnapshotFile *>(closure);
  if (out->error) return CAIRO_STATUS_WRITE_ERROR;
  if (std::fwrite(data, 1, length, out->f) != length) {
    out->error = errno ? errno : EIO;
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

} // namespace

BOOL PmSnapshotFrame(HWND hwndFrame, const char *path) {
  errno = 0;
  if (!Running()) return kFalse;
  Window *root = TopFrameCheck(hwndFrame);
  if (!root || !path || !IsShowing(root)) return kFalse;
  PaintWaiting(false, hwndFrame);
  if (!(root = W(hwndFrame))) return kFalse;
  SnapshotFile out;
  if (!(out.f = std::fopen(path, "wb"))) return kFalse;
  bool ok;
  const size_t len = std::strlen(path);
  if (len < 4 || strcasecmp(path + len - 4, ".svg") != 0) {
    cairo_surface_flush(root->surface);
    ok = cairo_surface_write_to_png_stream(root->surface, WriteSnapshotBytes, &out) ==
         CAIRO_STATUS_SUCCESS;
  } else {
    cairo_surface_t *svg =
        cairo_svg_surface_create_for_stream(WriteSnapshotBytes, &out, root->cx, root->cy);
    ok = cairo_surface_status(svg) == CAIRO_STATUS_SUCCESS;
    if (ok) {
      cairo_svg_surface_set_document_unit(svg, CAIRO_SVG_UNIT_PX);
      root->redirect = svg;
      Invalidate(root, nullptr, true); // synchronous paints already go to the SVG
      PaintWaiting(false, hwndFrame);
      if ((root = W(hwndFrame))) root->redirect = nullptr;
      cairo_surface_finish(svg);
      ok = cairo_surface_status(svg) == CAIRO_STATUS_SUCCESS && root;
    }
    cairo_surface_destroy(svg);
  }
  errno = 0;
  if (std::fflush(out.f) != 0 && !out.error) out.error = errno ? errno : EIO;
  if (std::fclose(out.f) != 0 && !out.error) out.error = errno ? errno : EIO;
  errno = out.error ? out.error : (ok ? 0 : EIO);
  return ok && !out.error ? kTrue : kFalse;
}

ULONG PmQueryFramePel(HWND hwndFrame, LONG x, LONG y) {
  if (!Running()) return GPI_NO_RGB;
  Window *root = TopFrameCheck(hwndFrame);
  if (!root || !root->surface) return GPI_NO_RGB;
  PaintWaiting(false, hwndFrame);
  if (!(root = W(hwndFrame)) || !root->surface) return GPI_NO_RGB;
  if (x < 0 || y < 0 || x >= root->cx || y >= root->cy) return GPI_NO_RGB;
  cairo_surface_flush(root->surface);
  const unsigned char *data = cairo_image_surface_get_data(root->surface);
  const int stride = cairo_image_surface_get_stride(root->surface);
  uint32_t pixel;
  std::memcpy(&pixel, data + static_cast<size_t>(FlipY(root->cy, y, 1)) * stride + x * 4, 4);
  return pixel & 0xFFFFFFu;
}
