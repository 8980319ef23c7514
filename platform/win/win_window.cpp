// The window tree: the window table and its handles, classes, creation
// and destruction, place, size, z-order, visibility, focus, the window
// word, texts, queries and presentation parameters.
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "win_internal.h"

namespace pm {

namespace {

// Where w shows in its parent (down coordinates); empty when it does not.
PelRect ShownRect(const Window *w) {
  const Window *p = W(w->parent);
  // A top frame has no parent in the window table, so its rectangle is empty and Damage does
  // nothing for it.
  return p && IsShowing(w) ? ChildRect(p, w) : PelRect{};
}

// Invalidates what shows of an area of parent that changed.
void Damage(HWND parent, const PelRect &r) {
  if (Window *p = W(parent); p && !r.Empty()) Invalidate(p, &r, true);
}

// Takes w out of its parent's z-order and, unless behind is 0, puts it
// back at the top (HWND_TOP) or just below a sibling.
void Link(Window *w, HWND behind) {
  Window *p = W(w->parent);
  if (!p) return;
  auto &c = p->children;
  c.erase(std::remove(c.begin(), c.end(), w->hwnd), c.end());
  // The list runs from bottom to top, so its end is the top and inserting before a sibling puts w
  // just below it: with {A, B, C}, moving A behind C gives {B, A, C}. A handle that is not among
  // the siblings also yields the end.
  if (behind)
    c.insert(behind == HWND_TOP ? c.end() : std::find(c.begin(), c.end(), behind), w->hwnd);
}

// The focus leaves w for its parent.
void DropFocus(const Window *w) {
  // Contains counts w itself as well as its descendants. It climbs the parent links, so this must
  // run before w is taken apart.
  if (Contains(w, S().focus)) SetFocusTo(w->parent);
}

} // namespace

void LayoutClient(Window *frame) {
  Window *client = ClientOf(frame);
  // The client fills the frame inside its border: a 200 by 100 frame with border 1 gets a client
  // of 198 by 98 at (1, 1). A frame smaller than its borders gives size 0, not a negative one.
  // SetPos sends no WM_SIZE when the size stays the same, so repeated calls are harmless.
  if (!client || frame->minimized) return;
  const LONG b = FrameBorder(frame);
  SetPos(client, 0, b, b, std::max<LONG>(0, frame->cx - 2 * b),
         std::max<LONG>(0, frame->cy - 2 * b), SWP_MOVE | SWP_SIZE);
}

namespace {

// Lists a parent before its children, topmost child first. The destroying mark makes DestroyTree
// return at once when a WM_DESTROY procedure destroys a window of the same tree again.
void CollectPreOrder(Window *w, std::vector<HWND> *out) {
  out->push_back(w->hwnd);
  w->destroying = true;
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
    if (Window *c = W(*it)) CollectPreOrder(c, out);
}

void FreeWindow(HWND h) {
  Window *w = W(h);
  if (!w) return;
  State &s = S();
  // Timers, hooks and the backend are served while the handle still finds the window; the slot is
  // emptied last.
  StopTimersOf(h);
  for (const ClientHooks &hooks : ClientHookList())
    if (hooks.windowDestroyed) hooks.windowDestroyed(h);
  if (s.focus == h) s.focus = 0;
  if (IsTopFrame(w)) s.backend->DestroyFrame(w);
  FreeWindowPaint(w);
  Link(w, 0);
  // The handle without its flag is the slot's index. The slot stays empty for good, since
  // WinCreateWindow only appends, so an old handle can never reach a newer window.
  s.slots[h & ~kHandleFlag].reset();
}

// Destroys w and its descendants; sendDestroy false when WM_CREATE refused
// (the window never existed for the program).
bool DestroyTree(Window *w, bool sendDestroy) {
  if (w->destroying) return true;
  PaintBatch batch;
  State &s = S();
  // The area and the parent are noted now: once WS_VISIBLE is cleared the rectangle would be
  // empty, and after FreeWindow w is gone.
  const PelRect before = ShownRect(w);
  const HWND parent = w->parent;
  DropFocus(w);
  std::vector<HWND> order;
  CollectPreOrder(w, &order);
  w->style &= ~WS_VISIBLE;
  if (IsTopFrame(w)) s.backend->ShowFrame(w, false);
  // All the windows still exist while WM_DESTROY goes round, parents first, so a procedure can
  // still query its children.
  if (sendDestroy)
    for (HWND h : order)
      if (W(h)) Send(h, WM_DESTROY, 0, 0);
  // Going backwards frees children before their parent: {P, C1, C2} is freed as C2, C1, P, so Link
  // still finds the parent's list each time.
  for (auto it = order.rbegin(); it != order.rend(); ++it) FreeWindow(*it);
  Damage(parent, before);
  return true;
}

// Takes a presentation parameter of WinCreateWindow; others are ignored.
void StorePres(Window *w, const PRESPARAM &p) {
  if (!p.value || p.cb == 0) return;
  if (p.id == PP_FONTNAMESIZE) {
    const char *name = static_cast<const char *>(p.value);
    // The name need not end in a zero byte; at most cb bytes are read.
    w->font.assign(name, strnlen(name, p.cb));
    return;
  }
  if (p.cb != sizeof(LONG)) return;
  // The id stored with the value marks the colour as set, which PresColorIndex and
  // WinQueryPresParam test. The value is copied bytewise because the caller's buffer may not be
  // aligned for a LONG.
  PresColor c{p.id, 0};
  std::memcpy(&c.value, p.value, sizeof(LONG));
  if (p.id == PP_FOREGROUNDCOLORINDEX) w->foreground = c;
  if (p.id == PP_BACKGROUNDCOLORINDEX) w->background = c;
}

} // namespace

// ---- Handles and shared helpers ----------------------------------------------------------

bool IsTopFrame(const Window *w) { return w->parent == HWND_DESKTOP && w->kind == Kind::kFrame; }

Window *Root(Window *w) {
  while (w && W(w->parent)) w = W(w->parent);
  // A tree that hangs under HWND_OBJECT has no top frame and gives null.
  return w && IsTopFrame(w) ? w : nullptr;
}

bool IsShowing(const Window *w) {
  const Window *last = nullptr;
  for (const Window *p = w; p; p = W(p->parent)) {
    if (!(p->style & WS_VISIBLE)) return false;
    last = p;
  }
  // Visible styles all the way up are not enough: the chain must end in a top frame that is not
  // minimized and has a surface to draw on.
  return last && IsTopFrame(last) && !last->minimized && last->surface;
}

Window *ClientOf(Window *frame) {
  if (!frame || frame->kind != Kind::kFrame) return nullptr;
  for (HWND h : frame->children)
    if (Window *c = W(h); c && c->id == FID_CLIENT) return c;
  return nullptr;
}

HWND ClientOrSelf(Window *frame) {
  Window *client = ClientOf(frame);
  return client ? client->hwnd : frame->hwnd;
}

LONG FrameBorder(const Window *frame) {
  // With border 0, LayoutClient lets the client of a top frame cover it whole.
  if (frame->kind != Kind::kFrame || IsTopFrame(frame)) return 0;
  return (frame->style & (FS_BORDER | FS_SIZEBORDER)) ? 1 : 0;
}

bool Contains(const Window *w, HWND hwnd) {
  for (const Window *p = W(hwnd); p; p = W(p->parent))
    if (p == w) return true;
  return false;
}

// A handle without a window, such as HWND_DESKTOP when a top frame loses the focus, leaves no
// focus at all.
void SetFocusTo(HWND hwnd) { S().focus = W(hwnd) ? hwnd : 0; }

// Returns false when a procedure destroyed the window on the way; the caller must not use w after
// that. With fromDesktop the change has already happened on the desktop, so the backend is not
// told to raise or place the frame again.
bool SetPos(Window *w, HWND behind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl, bool fromDesktop) {
  PaintBatch batch;
  State &s = S();
  const HWND h = w->hwnd;
  const bool top = IsTopFrame(w);
  if ((fl & SWP_ZORDER) && !top) {
    const PelRect before = ShownRect(w);
    Link(w, behind);
    Damage(w->parent, before);
  } else if ((fl & SWP_ZORDER) && behind == HWND_TOP && !fromDesktop) {
    s.backend->RaiseFrame(w);
  }
  // Clamping comes before the comparison, so asking for -5 on a window of width 0 counts as no
  // change.
  cx = std::max<LONG>(0, cx);
  cy = std::max<LONG>(0, cy);
  const bool sized = (fl & SWP_SIZE) && (cx != w->cx || cy != w->cy);
  const bool moved = (fl & SWP_MOVE) && (x != w->x || y != w->y);
  if (sized || moved) {
    const PelRect before = ShownRect(w);
    const HWND parent = w->parent;
    const LONG ocx = w->cx, ocy = w->cy;
    if (moved) {
      w->x = x;
      w->y = y;
    }
    if (sized) {
      w->cx = cx;
      w->cy = cy;
    }
    if (top && !fromDesktop) s.backend->PlaceFrame(w);
    // The surface gets its new size before WM_SIZE goes out, so a procedure that draws in reply
    // finds it ready.
    if (top && sized) ResizeSurface(w);
    Damage(parent, before);
    if (sized) {
      Send(h, WM_SIZE, MPFROM2SHORT(ocx, ocy), MPFROM2SHORT(cx, cy));
      // WM_SIZE and the layout of the client both run program code that may destroy the window, so
      // w is looked up again by handle after each.
      if (!(w = W(h))) return false;
      if (w->kind == Kind::kFrame) LayoutClient(w);
      if (!(w = W(h))) return false;
      if (w->classStyle & CS_SIZEREDRAW) Invalidate(w, nullptr, false);
    }
    // The old place was invalidated above and this is the new one; the parent needs both when a
    // window moves.
    Damage(parent, ShownRect(w));
  }
  if (fl & (SWP_SHOW | SWP_HIDE)) {
    Show(w, (fl & SWP_SHOW) != 0);
    // Show returns true even if WM_SHOW destroyed the window, so only the handle tells whether w
    // is still there.
    if (!(w = W(h))) return false;
  }
  if (fl & SWP_ACTIVATE) {
    // Activation raises the window unless the caller chose its z-order. The inner call carries
    // SWP_ZORDER alone, so it goes no deeper.
    if (!(fl & SWP_ZORDER) && !SetPos(w, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER)) return false;
    // A focus already somewhere inside the window stays where it is.
    if (!Contains(w, s.focus)) SetFocusTo(ClientOrSelf(w));
  }
  if (fl & SWP_DEACTIVATE) DropFocus(w);
  return true;
}

bool Show(Window *w, bool show) {
  const bool visible = (w->style & WS_VISIBLE) != 0;
  if (visible == show) return true;
  PaintBatch batch;
  State &s = S();
  const HWND h = w->hwnd;
  // Taken before the style changes, because a hidden window has an empty shown rectangle and its
  // parent would not repaint the gap.
  const PelRect before = ShownRect(w);
  if (show)
    w->style |= WS_VISIBLE;
  else
    w->style &= ~WS_VISIBLE;
  if (IsTopFrame(w)) s.backend->ShowFrame(w, show);
  if (!show) {
    Damage(w->parent, before);
    DropFocus(w);
  } else {
    Invalidate(w, nullptr, true);
  }
  // Sent last because the procedure may destroy the window; w is not touched afterwards.
  Send(h, WM_SHOW, show ? kTrue : kFalse, 0);
  return true;
}

LONG PresColorIndex(const PresColor &c, LONG fallbackIndex) {
  return c.id && GpiColorRgb(c.value) != GPI_NO_RGB ? c.value : fallbackIndex;
}

const char *PresFont(const Window *w, const char *fallback) {
  return w->font.empty() ? fallback : w->font.c_str();
}

} // namespace pm

using namespace pm;

// ---- Classes and windows ----------------------------------------------------------------

BOOL WinRegisterClass(HAB hab, const char *pszClassName, PFNWP pfnWndProc, ULONG flStyle,
                      ULONG cbWindowData) {
  if (!HabOk(hab)) return kFalse;
  (void)cbWindowData; // every window has its one word
  if (!pszClassName || !*pszClassName || pszClassName[0] == '#' || !pfnWndProc) return kFalse;
  // Registering a name again replaces its record, but existing windows keep the procedure and
  // style they copied when created.
  S().classes[pszClassName] = ClassRec{pfnWndProc, flStyle};
  return kTrue;
}

HWND WinCreateWindow(HWND hwndParent, const char *pszClass, const char *pszName, ULONG flStyle,
                     LONG x, LONG y, LONG cx, LONG cy, HWND hwndOwner, HWND hwndInsertBehind,
                     ULONG id, PVOID pCtlData, PVOID pPresParams) {
  State &s = S();
  if (!s.initialized || !s.hmq) return 0;
  if (hwndParent != HWND_DESKTOP && hwndParent != HWND_OBJECT && !W(hwndParent)) return 0;
  if (hwndOwner != 0 && hwndOwner != HWND_DESKTOP && hwndOwner != HWND_OBJECT && !W(hwndOwner))
    return 0;
  if (!pszClass || id > 0xFFFF) return 0;
  auto cls = s.classes.find(pszClass);
  if (cls == s.classes.end()) return 0;
  // Indexes must stay below the flag bit, or the handle could not be split back into flag and
  // index. As slots are not reused, this limits the windows ever made, not those open at once.
  if (s.slots.size() >= kHandleFlag) return 0;
  const HWND h = kHandleFlag | static_cast<ULONG>(s.slots.size());
  // The table owns the window through a pointer, so w stays valid when the table grows during
  // later creations.
  Window *w = s.slots.emplace_back(std::make_unique<Window>()).get();
  w->hwnd = h;
  w->parent = hwndParent;
  w->owner = hwndOwner;
  w->proc = cls->second.proc;
  w->classStyle = cls->second.style;
  w->kind = cls->first == WC_FRAME    ? Kind::kFrame
            : cls->first == WC_STATIC ? Kind::kStatic
                                      : Kind::kPlain;
  // The window stays hidden until WM_CREATE has accepted it; the caller's WS_VISIBLE is applied at
  // the end.
  w->style = flStyle & ~WS_VISIBLE;
  w->id = static_cast<USHORT>(id);
  w->text = pszName ? pszName : "";
  w->x = x;
  w->y = y;
  w->cx = std::max<LONG>(0, cx);
  w->cy = std::max<LONG>(0, cy);
  // For a frame, pCtlData must point to at least a ULONG of frame flags.
  if (w->kind == Kind::kFrame && pCtlData) std::memcpy(&w->frameFlags, pCtlData, sizeof(ULONG));
  if (const auto *pp = static_cast<const PRESPARAMS *>(pPresParams))
    for (ULONG i = 0; i < pp->count; ++i) StorePres(w, pp->params[i]);
  Link(w, hwndInsertBehind ? hwndInsertBehind : HWND_TOP);
  PaintBatch batch;
  if (IsTopFrame(w)) {
    std::string why;
    if (!s.backend->CreateFrame(w, &why)) {
      SetBackendError("the window system refused the window" +
                      (why.empty() ? "" : " (" + why + ")"));
      // FreeWindow still calls DestroyFrame here, so a backend must accept that call for a frame
      // it refused to create.
      DestroyTree(w, false);
      return 0;
    }
    if (w->cx > 0 && w->cy > 0) {
      s.backend->PlaceFrame(w);
      ResizeSurface(w);
    }
  }
  const MRESULT refused = Send(h, WM_CREATE, reinterpret_cast<MPARAM>(pCtlData), 0);
  // The procedure may have destroyed its own window during WM_CREATE, which leaves nothing to
  // refuse or show.
  if (!(w = W(h))) return 0;
  if (refused) {
    DestroyTree(w, false);
    return 0;
  }
  if (w->id == FID_CLIENT) {
    // The frame decides the place of its client, so the position and size given by the caller are
    // replaced, unless the frame is minimized.
    if (Window *p = W(w->parent); p && p->kind == Kind::kFrame) LayoutClient(p);
    if (!(w = W(h))) return 0;
  }
  if (flStyle & WS_VISIBLE) {
    w->style |= WS_VISIBLE;
    if (IsTopFrame(w)) s.backend->ShowFrame(w, true);
    Invalidate(w, nullptr, true);
  }
  return h;
}

// A handle finds a window only while the system runs (WinTerminate empties
// the table), so the calls below need no check of their own for that.

BOOL WinDestroyWindow(HWND hwnd) {
  Window *w = W(hwnd);
  return w && DestroyTree(w, true) ? kTrue : kFalse;
}

BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl) {
  Window *w = W(hwnd);
  return w && SetPos(w, hwndInsertBehind, x, y, cx, cy, fl) ? kTrue : kFalse;
}

BOOL WinShowWindow(HWND hwnd, BOOL fShow) {
  Window *w = W(hwnd);
  return w && Show(w, fShow != kFalse) ? kTrue : kFalse;
}

BOOL WinQueryWindowPos(HWND hwnd, SWP *pswp) {
  Window *w = W(hwnd);
  if (!w || !pswp) return kFalse;
  pswp->fl = (w->style & WS_VISIBLE) ? SWP_SHOW : SWP_HIDE;
  pswp->x = w->x;
  pswp->y = w->y;
  pswp->cx = w->cx;
  pswp->cy = w->cy;
  return kTrue;
}

BOOL WinQueryWindowRect(HWND hwnd, RECTL *prcl) {
  Window *w = W(hwnd);
  if (!w || !prcl) return kFalse;
  *prcl = {0, 0, w->cx, w->cy};
  return kTrue;
}

HWND WinQueryFocus(HWND hwndDesktop) {
  if (hwndDesktop != HWND_DESKTOP) return 0;
  return W(S().focus) ? S().focus : 0;
}

// ---- Texts ------------------------------------------------------------------------------

BOOL WinSetWindowText(HWND hwnd, const char *pszText) {
  Window *w = W(hwnd);
  if (!w) return kFalse;
  const char *text = pszText ? pszText : "";
  if (w->text == text) return kTrue; // nothing to show anew
  w->text = text;
  if (IsTopFrame(w)) S().backend->SetTitle(w, w->text.c_str());
  Invalidate(w, nullptr, false);
  return kTrue;
}

BOOL WinSetDlgItemText(HWND hwndDlg, ULONG idItem, const char *pszText) {
  HWND item = WinWindowFromID(hwndDlg, idItem);
  return item ? WinSetWindowText(item, pszText) : kFalse;
}

// ---- Window words -----------------------------------------------------------------------

ULONG WinQueryWindowULong(HWND hwnd, LONG index) {
  // The pointer and ULONG calls share the one window word, so a pointer stored by WinSetWindowPtr
  // reads back here converted to ULONG.
  return static_cast<ULONG>(reinterpret_cast<uintptr_t>(WinQueryWindowPtr(hwnd, index)));
}

BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG ul) {
  return WinSetWindowPtr(hwnd, index, reinterpret_cast<PVOID>(static_cast<uintptr_t>(ul)));
}

USHORT WinQueryWindowUShort(HWND hwnd, LONG index) {
  Window *w = W(hwnd);
  // The result 0 can mean an id of 0 as well as an unknown window or index.
  return w && index == QWS_ID ? w->id : 0;
}

PVOID WinQueryWindowPtr(HWND hwnd, LONG index) {
  Window *w = W(hwnd);
  return w && index == QWL_USER ? reinterpret_cast<PVOID>(w->user) : nullptr;
}

BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p) {
  Window *w = W(hwnd);
  if (!w || index != QWL_USER) return kFalse;
  w->user = reinterpret_cast<uintptr_t>(p);
  return kTrue;
}

// ---- Queries ----------------------------------------------------------------------------

HWND WinQueryWindow(HWND hwnd, LONG cmd) {
  Window *w = W(hwnd);
  return w && cmd == QW_PARENT ? w->parent : 0;
}

HWND WinQueryDesktopWindow(HAB hab, HDC hdc) {
  (void)hdc;
  return HabOk(hab) ? HWND_DESKTOP : 0;
}

HAB WinQueryAnchorBlock(HWND hwnd) {
  return hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT || W(hwnd) ? S().hab : 0;
}

HWND WinWindowFromID(HWND hwndParent, ULONG id) {
  Window *p = W(hwndParent);
  if (!p) return 0;
  // Only direct children are searched, from the top down, so the topmost wins when two have the
  // same id.
  for (auto it = p->children.rbegin(); it != p->children.rend(); ++it)
    if (Window *c = W(*it); c && c->id == id) return c->hwnd;
  return 0;
}

BOOL WinQueryWindowProcess(HWND hwnd, PID *ppid, TID *ptid) {
  if (!W(hwnd)) return kFalse;
  if (ppid) *ppid = static_cast<PID>(getpid());
  if (ptid) *ptid = static_cast<TID>(gettid());
  return kTrue;
}

ULONG WinQueryPresParam(HWND hwnd, ULONG id1, ULONG id2, ULONG *pulId, ULONG cbBuf, PVOID pbBuf,
                        ULONG fs) {
  (void)fs; // nothing is inherited
  Window *w = W(hwnd);
  if (!w || !pbBuf || cbBuf == 0 || id2) return 0;
  const void *value = nullptr;
  ULONG size = sizeof(LONG);
  // The colour tests below ask for a nonzero id1 because an unset colour has id 0 and would
  // otherwise match.
  if (id1 == PP_FONTNAMESIZE && !w->font.empty()) {
    value = w->font.c_str();
    size = static_cast<ULONG>(w->font.size() + 1);
  } else if (id1 && w->foreground.id == id1) {
    value = &w->foreground.value;
  } else if (id1 && w->background.id == id1) {
    value = &w->background.value;
  }
  if (!value) return 0;
  // A short buffer gets a cut value: the font "10.Helv" needs 8 bytes with its zero, and with
  // cbBuf 4 only "10.H" is copied, without a terminator.
  const ULONG n = std::min(cbBuf, size);
  std::memcpy(pbBuf, value, n);
  if (pulId) *pulId = id1;
  return n;
}
