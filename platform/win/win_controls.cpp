// The system's window procedures (default processing, frames, static
// text and bitmap controls) and the bitmaps of bitmap statics.
#include <cstdlib>
#include <cstring>
#include <map>

#include "gpi_cairo.h"
#include "win_internal.h"

namespace pm {

namespace {

constexpr LONG kMaxBitmapSide = 4096; // pels
constexpr int kMaxForwardDepth = 32;  // owner chains longer than this are cut

struct BitmapRec {
  LONG cx, cy;
  cairo_surface_t *surface; // RGB24, kept for the process
};

// Registrations live as long as the process (they outlive WinTerminate).
std::map<ULONG, BitmapRec> &Bitmaps() {
  static auto *bitmaps = new std::map<ULONG, BitmapRec>;
  return *bitmaps;
}

// The 0xRRGGBB of pel (col, row) of a registered bitmap, or -1 outside it.
long PelRgb(const BitmapRec &b, LONG col, LONG row) {
  if (col < 0 || row < 0 || col >= b.cx || row >= b.cy) return -1;
  const unsigned char *data = cairo_image_surface_get_data(b.surface);
  uint32_t rgb;
  std::memcpy(&rgb,
              data + static_cast<size_t>(row) * cairo_image_surface_get_stride(b.surface) + col * 4,
              4);
  return static_cast<long>(rgb & 0xFFFFFFu);
}

// Smooths the staircases of a bitmap magnified to whole squares (cr in
// bitmap pels): where a pel's two sides at a corner meet pels of one other
// colour, and that colour does not merely end there, the corner is cut by a
// triangle of that colour with legs half a pel long. Diagonal steps become
// straight edges; straight edges, square corners and thin lines stay.
void SmoothBitmapSteps(cairo_t *cr, const BitmapRec &b) {
  for (LONG r = 0; r < b.cy; ++r) {
    for (LONG c = 0; c < b.cx; ++c) {
      const long e = PelRgb(b, c, r), up = PelRgb(b, c, r - 1), down = PelRgb(b, c, r + 1);
      const long left = PelRgb(b, c - 1, r), right = PelRgb(b, c + 1, r);
      // Each corner: its two neighbours, the two across, its place in the pel.
      const struct {
        long a, b, acrossA, acrossB;
        int dx, dy;
      } corners[4] = {{up, left, down, right, 0, 0},
                      {up, right, down, left, 1, 0},
                      {down, left, up, right, 0, 1},
                      {down, right, up, left, 1, 1}};
      for (const auto &k : corners) {
        if (k.a < 0 || k.a != k.b || k.a == e || k.a == k.acrossA || k.b == k.acrossB) continue;
        const double x = c + k.dx, y = r + k.dy;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + (k.dx ? -0.5 : 0.5), y);
        cairo_line_to(cr, x, y + (k.dy ? -0.5 : 0.5));
        cairo_close_path(cr);
        auto channel = [&](int shift) {
          return static_cast<double>((k.a >> shift) & 0xFF) / 255.0;
        };
        cairo_set_source_rgb(cr, channel(16), channel(8), channel(0));
        cairo_fill(cr);
      }
    }
  }
}

// The registered bitmap a bitmap static's text "#n" names, or 0.
const BitmapRec *BitmapOf(const Window *w) {
  if (w->text.size() < 2 || w->text[0] != '#') return nullptr;
  auto it = Bitmaps().find(static_cast<ULONG>(std::strtoul(w->text.c_str() + 1, nullptr, 10)));
  return it != Bitmaps().end() ? &it->second : nullptr;
}

void DrawBitmap(HPS hps, const Window *w) {
  const BitmapRec *found = BitmapOf(w);
  if (!found) return;
  const BitmapRec &b = *found;
  // Each bitmap pel a square of the display's scale, its steps smoothed.
  const LONG s = PsDeviceScale(S().ppmX);
  const LONG ox = (w->cx - b.cx * s) / 2, oy = (w->cy - b.cy * s) / 2; // down coordinates
  cairo_t *cr = PsCairo(hps);
  cairo_save(cr);
  cairo_translate(cr, ox, oy);
  cairo_scale(cr, static_cast<double>(s), static_cast<double>(s));
  cairo_set_source_surface(cr, b.surface, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_rectangle(cr, 0, 0, b.cx, b.cy);
  cairo_fill(cr);
  if (s > 1) SmoothBitmapSteps(cr, b);
  cairo_restore(cr);
}

// In the window's font and colour, which its paint starts with.
void DrawText(HPS hps, const Window *w) {
  POINTL pt{0, 0};
  LONG horiz = TA_LEFT, vert = TA_TOP;
  if (w->style & DT_CENTER) {
    horiz = TA_CENTER;
    pt.x = (w->cx - 1) / 2;
  }
  if (w->style & DT_VCENTER) {
    vert = TA_HALF;
    pt.y = (w->cy - 1) / 2;
  } else {
    pt.y = w->cy - 1;
  }
  GpiSetTextAlignment(hps, horiz, vert);
  GpiCharStringAt(hps, &pt, static_cast<LONG>(w->text.size()), w->text.c_str());
}

} // namespace

bool StaticContentSize(const Window *w, double *cx, double *cy) {
  if (w->kind != Kind::kStatic) return false;
  if (w->style & SS_BITMAP) {
    const BitmapRec *b = BitmapOf(w);
    const LONG s = PsDeviceScale(S().ppmX);
    *cx = b ? static_cast<double>(b->cx * s) : 0;
    *cy = b ? static_cast<double>(b->cy * s) : 0;
    return true;
  }
  const State &s = S();
  const LONG n = static_cast<LONG>(w->text.size());
  return PsQueryTextExtent(PresFont(w, PS_DEFAULT_FONT), s.ppmX, s.ppmY, n, w->text.c_str(), cx,
                           cy) ||
         PsQueryTextExtent(PS_DEFAULT_FONT, s.ppmX, s.ppmY, n, w->text.c_str(), cx, cy);
}

MRESULT FrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  Window *w = W(hwnd);
  if (!w) return 0;
  switch (msg) {
  case WM_PAINT: {
    RECTL area;
    HPS hps = WinBeginPaint(hwnd, 0, &area);
    if (!hps) return 0;
    const LONG b = FrameBorder(w);
    const RECTL all{0, 0, w->cx, w->cy}, inside{b, b, w->cx - b, w->cy - b};
    if (b > 0) PsFillRect(hps, &all, CLR_BLACK); // the border
    PsFillRect(hps, &inside, SYSCLR_WINDOW);
    WinEndPaint(hps);
    return 0;
  }
  case WM_CLOSE:
    if (Window *c = ClientOf(w)) return Send(c->hwnd, WM_CLOSE, mp1, mp2);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  case WM_SYSCOMMAND:
    if (USHORT1FROMMP(mp1) == SC_CLOSE) Post(ClientOrSelf(w), WM_CLOSE, 0, 0);
    return 0;
  case WM_HELP:
    for (const ClientHooks &h : ClientHookList())
      if (h.helpForFrame && h.helpForFrame(hwnd)) break;
    return 0;
  case WM_CHAR:
  case WM_COMMAND: return 0; // the end of WinDefWindowProc's forwarding
  default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

MRESULT StaticProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  Window *w = W(hwnd);
  if (!w) return 0;
  // The mouse wheel over a static scrolls the window it stands in.
  if (msg == WM_VSCROLL) return W(w->parent) ? Send(w->parent, msg, mp1, mp2) : 0;
  if (msg != WM_PAINT) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  RECTL area;
  HPS hps = WinBeginPaint(hwnd, 0, &area);
  if (!hps) return 0;
  const RECTL all{0, 0, w->cx, w->cy};
  PsFillRect(hps, &all, PresColorIndex(w->background, SYSCLR_WINDOW));
  if (w->style & SS_BITMAP)
    DrawBitmap(hps, w);
  else
    DrawText(hps, w);
  WinEndPaint(hps);
  return 0;
}

} // namespace pm

using namespace pm;

MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  Window *w = W(hwnd);
  if (!w) return 0;
  switch (msg) {
  case WM_CLOSE: Post(hwnd, WM_QUIT, 0, 0); return 0;
  case WM_PAINT: {
    RECTL area;
    if (HPS hps = WinBeginPaint(hwnd, 0, &area)) WinEndPaint(hps);
    return 0;
  }
  case WM_HELP:
  case WM_CHAR:
  case WM_COMMAND:
  case WM_SYSCOMMAND: {
    if (w->kind == Kind::kFrame) return FrameProc(hwnd, msg, mp1, mp2);
    static int depth = 0;
    const HWND next = W(w->owner) ? w->owner : W(w->parent) ? w->parent : 0;
    if (!next || next == hwnd || depth >= kMaxForwardDepth) return 0;
    ++depth;
    const MRESULT r = Send(next, msg, mp1, mp2);
    --depth;
    return r;
  }
  case WM_MOUSEMOVE:
    WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, kFalse));
    return kTrue;
  default: return 0;
  }
}

BOOL PmRegisterBitmap(ULONG id, const PmBitmap *bitmap) {
  if (!bitmap || !bitmap->pels || bitmap->cx < 1 || bitmap->cy < 1 || bitmap->cx > kMaxBitmapSide ||
      bitmap->cy > kMaxBitmapSide)
    return kFalse;
  cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, bitmap->cx, bitmap->cy);
  cairo_surface_flush(surface);
  unsigned char *data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const LONG rowBytes = (bitmap->cx + 1) / 2;
  for (LONG r = 0; r < bitmap->cy; ++r) {
    for (LONG c = 0; c < bitmap->cx; ++c) {
      const BYTE b = bitmap->pels[r * rowBytes + c / 2];
      const uint32_t rgb = bitmap->palette[(c % 2 == 0) ? (b >> 4) : (b & 0x0F)] & 0xFFFFFFu;
      std::memcpy(data + static_cast<size_t>(r) * stride + c * 4, &rgb, 4);
    }
  }
  cairo_surface_mark_dirty(surface);
  auto &map = Bitmaps();
  if (auto it = map.find(id); it != map.end()) cairo_surface_destroy(it->second.surface);
  map[id] = BitmapRec{bitmap->cx, bitmap->cy, surface};
  return kTrue;
}
