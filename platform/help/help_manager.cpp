// The help manager: instances, help tables, the help keys and the help
// window, a top-level frame titled "<help window title>: <panel title>"
// whose client draws the panel's title and lines (preformatted ones in a
// fixed-pitch face) and scrolls a panel taller than itself: Up, Down,
// PageUp, PageDown, Home, End, the mouse wheel's WM_VSCROLL, and a scroll
// bar at its right edge (a click above or below the thumb is a page; the
// thumb can be dragged).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <span>

#include "gpi_cairo.h"
#include "help_internal.h"
#include "win_internal.h"

namespace pm {

namespace {

constexpr const char *kInstanceClass = "#helpinstance";
constexpr const char *kHelpTextClass = "#helptext";
constexpr const char *kTitleFont = "12.Helvetica Bold";
constexpr const char *kTextFont = "10.Helvetica";
constexpr const char *kFixedFont = "10.Courier";  // preformatted lines
constexpr LONG kMargin = 12;                      // pels around the text
constexpr LONG kTitleGap = 8;                     // pels between the title and the text
constexpr LONG kMinWidth = 240, kMinHeight = 120; // pels
constexpr LONG kDesktopGap = 40;                  // pels left free on the desktop
constexpr LONG kBarWidth = 14;                    // pels of the scroll bar at 96 dpi
constexpr LONG kLeastThumb = 20;                  // pels of the thumb at least, at 96 dpi

std::map<ULONG, const HELPTABLE *> g_tables;

struct Instance {
  HelpLibrary lib;
  const HELPTABLE *table = nullptr; // 0: none
  std::string title;
  std::vector<HWND> frames; // associated frames
  HWND lastFrame = 0;       // the frame that last asked for help
  HWND helpFrame = 0;
  USHORT shown = 0;
  LONG scrolled = 0;     // pels of the panel scrolled above the window's top
  LONG dragFrom = -1;    // window row where the thumb was taken, -1: not held
  LONG dragScrolled = 0; // scrolled when it was taken
};
std::map<HWND, Instance> g_instances;

Instance *Inst(HWND h) {
  auto it = g_instances.find(h);
  return it == g_instances.end() || !W(h) ? nullptr : &it->second;
}

HWND ClientOrSelf(HWND frame) {
  Window *c = ClientOf(W(frame));
  return c ? c->hwnd : frame;
}

const HELPTABLEENTRY *EntryFor(const Instance &in, USHORT frameId) {
  if (in.table)
    for (const HELPTABLEENTRY &e : std::span(in.table->entries, in.table->cEntries))
      if (e.idAppWindow == frameId) return &e;
  return nullptr;
}

USHORT SubitemPanel(const Instance &in, USHORT subtable, USHORT item) {
  for (const HELPSUBTABLE &t : std::span(in.table->subtables, in.table->cSubtables))
    if (t.idSubtable == subtable)
      for (const HELPSUBITEM &s : std::span(t.items, t.cItems))
        if (s.idItem == item) return s.idPanel;
  return 0;
}

double TextWidth(const char *font, const std::string &text) {
  double w = 0, h = 0;
  PsQueryTextExtent(font, S().ppmX, S().ppmY, static_cast<LONG>(text.size()), text.c_str(), &w, &h);
  return w;
}

LONG LineHeight(const char *font) {
  PsFontMetrics m;
  if (!PsQueryFontMetrics(font, S().ppmX, S().ppmY, &m)) return 16;
  return static_cast<LONG>(std::ceil(m.maxBaselineExt));
}

const char *LineFont(const HelpLine &line) { return line.fixed ? kFixedFont : kTextFont; }

// Height of a panel drawn whole, title and margins included (pels).
LONG PanelHeight(const HelpPanel &p) {
  LONG h = 2 * kMargin + LineHeight(kTitleFont) + kTitleGap;
  for (const HelpLine &line : p.lines) h += LineHeight(LineFont(line));
  return h;
}

LONG BarWidth() { return kBarWidth * PsDeviceScale(S().ppmX); }

// The thumb of the scroll bar of a window of height view showing a panel of
// height whole, scrolled by scrolled: its top and bottom rows (window pels,
// y up). False when the panel fits and there is no bar.
bool Thumb(LONG view, LONG whole, LONG scrolled, LONG *top, LONG *bottom) {
  if (whole <= view || view <= 0) return false;
  const LONG least = std::min(view, kLeastThumb * PsDeviceScale(S().ppmX));
  const LONG length = std::max(least, view * view / whole);
  *top = view - 1 - (view - length) * scrolled / (whole - view);
  *bottom = *top - length + 1;
  return true;
}

const HelpPanel *Shown(const Instance *in) {
  if (!in) return nullptr;
  auto found = in->lib.panels.find(in->shown);
  return found == in->lib.panels.end() ? nullptr : &found->second;
}

// A page of the help window's client: its height less a line (pels).
LONG Page(const RECTL &r) { return std::max<LONG>(1, r.yTop - LineHeight(kTextFont)); }

// Scrolls the shown panel to pels from its top, within what it has.
void ScrollTo(HWND client, Instance &in, LONG pels) {
  const HelpPanel *p = Shown(&in);
  if (!p) return;
  RECTL r;
  WinQueryWindowRect(client, &r);
  const LONG to = std::clamp<LONG>(pels, 0, std::max<LONG>(0, PanelHeight(*p) - r.yTop));
  if (to == in.scrolled) return;
  in.scrolled = to;
  WinInvalidateRect(client, nullptr, kFalse);
}

void HideHelp(Instance &in) {
  if (Window *f = W(in.helpFrame)) Show(f, false);
  in.shown = 0;
}

// Shows panel id in the instance's help window, as tall as the panel up to
// the desktop less a gap and centred on it; 0, or HMERR_*.
ULONG Display(HWND hinst, USHORT id) {
  Instance *in = Inst(hinst);
  if (!in || !in->lib.panels.count(id)) return HMERR_PANEL_NOT_FOUND;
  if (!W(in->helpFrame)) {
    ULONG fcf = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER;
    const HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", FS_SIZEBORDER, 0, 0, 0, 0, 0,
                                       HWND_TOP, 0, &fcf, nullptr);
    const HWND client = frame ? WinCreateWindow(frame, kHelpTextClass, "", WS_VISIBLE, 0, 0, 0, 0,
                                                frame, HWND_TOP, FID_CLIENT, nullptr, nullptr)
                              : 0;
    if (!client || !(in = Inst(hinst))) return HMERR_NO_MEMORY;
    WinSetWindowULong(client, QWL_USER, hinst);
    in->helpFrame = frame;
  }
  const HelpPanel &p = in->lib.panels.at(id);
  in->shown = id;
  in->scrolled = 0;
  in->dragFrom = -1;
  WinSetWindowText(in->helpFrame,
                   (in->title.empty() ? p.title : in->title + ": " + p.title).c_str());
  double width = TextWidth(kTitleFont, p.title);
  for (const HelpLine &line : p.lines)
    width = std::max(width, TextWidth(LineFont(line), line.text));
  const SIZEL desk = S().backend->DesktopSize();
  const LONG whole = PanelHeight(p);
  const LONG cy =
      std::clamp<LONG>(whole, kMinHeight, std::max<LONG>(kMinHeight, desk.cy - kDesktopGap));
  const LONG bar = whole > cy ? BarWidth() : 0;
  const LONG cx = std::clamp<LONG>(static_cast<LONG>(std::ceil(width)) + 2 * kMargin + bar,
                                   kMinWidth, std::max<LONG>(kMinWidth, desk.cx - kDesktopGap));
  WinSetWindowPos(in->helpFrame, HWND_TOP, (desk.cx - cx) / 2, (desk.cy - cy) / 2, cx, cy,
                  SWP_MOVE | SWP_SIZE | SWP_ZORDER | SWP_SHOW | SWP_ACTIVATE);
  WinInvalidateRect(in->helpFrame, nullptr, kTrue);
  return 0;
}

// Shows a panel for frame; a failure goes to the frame's client as HM_ERROR.
void DisplayOrReport(HWND hinst, HWND frame, USHORT panel) {
  const ULONG code = Display(hinst, panel);
  if (code != 0 && W(frame)) Send(ClientOrSelf(frame), HM_ERROR, code, 0);
}

void ExtendedHelp(HWND hinst, HWND frame) {
  Instance *in = Inst(hinst);
  Window *f = W(frame);
  if (!in || !f) return;
  const HELPTABLEENTRY *e = EntryFor(*in, f->id);
  if (e && e->idExtPanel)
    DisplayOrReport(hinst, frame, e->idExtPanel);
  else
    Send(ClientOrSelf(frame), HM_EXT_HELP_UNDEFINED, 0, 0);
}

void KeysHelp(HWND hinst, HWND frame) {
  if (!Inst(hinst) || !W(frame)) return;
  const USHORT panel = static_cast<USHORT>(Send(ClientOrSelf(frame), HM_QUERY_KEYS_HELP, 0, 0));
  if (panel) DisplayOrReport(hinst, frame, panel);
}

MRESULT InstanceProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM) {
  return msg == HM_DISPLAY_HELP ? Display(hwnd, USHORT1FROMMP(mp1)) : 0;
}

void PaintPanel(HWND hwnd, Instance *in) {
  RECTL area, all;
  HPS hps = WinBeginPaint(hwnd, 0, &area);
  if (!hps) return;
  WinQueryWindowRect(hwnd, &all);
  PsFillRect(hps, &all, SYSCLR_WINDOW);
  if (const HelpPanel *p = Shown(in)) {
    const LONG whole = PanelHeight(*p);
    in->scrolled = std::clamp<LONG>(in->scrolled, 0, std::max<LONG>(0, whole - all.yTop));
    GpiSetColor(hps, CLR_BLACK);
    GpiSetTextAlignment(hps, TA_LEFT, TA_TOP);
    POINTL pt{kMargin, all.yTop - 1 - kMargin + in->scrolled};
    PsSetFontName(hps, kTitleFont);
    GpiCharStringAt(hps, &pt, static_cast<LONG>(p->title.size()), p->title.c_str());
    pt.y -= LineHeight(kTitleFont) + kTitleGap;
    for (const HelpLine &line : p->lines) {
      const LONG h = LineHeight(LineFont(line));
      if (pt.y >= 0 && pt.y - h < all.yTop) { // a line the window shows, whole or in part
        PsSetFontName(hps, LineFont(line));
        GpiCharStringAt(hps, &pt, static_cast<LONG>(line.text.size()), line.text.c_str());
      }
      pt.y -= h;
    }
    LONG top, bottom;
    if (Thumb(all.yTop, whole, in->scrolled, &top, &bottom)) {
      const RECTL track{all.xRight - BarWidth(), 0, all.xRight, all.yTop};
      const RECTL thumb{track.xLeft + 2, bottom, track.xRight - 2, top + 1};
      PsFillRect(hps, &track, CLR_PALEGRAY);
      PsFillRect(hps, &thumb, CLR_DARKGRAY);
    }
  }
  WinEndPaint(hps);
}

// The help window's keys; false for a key it does not take.
bool HelpKey(HWND hwnd, HWND hinst, Instance &in, USHORT vk) {
  RECTL r;
  WinQueryWindowRect(hwnd, &r);
  const LONG line = LineHeight(kTextFont);
  switch (vk) {
  case VK_ESC: HideHelp(in); break;
  case VK_F2: ExtendedHelp(hinst, in.lastFrame); break;
  case VK_F9: KeysHelp(hinst, in.lastFrame); break;
  case VK_UP: ScrollTo(hwnd, in, in.scrolled - line); break;
  case VK_DOWN: ScrollTo(hwnd, in, in.scrolled + line); break;
  case VK_PAGEUP: ScrollTo(hwnd, in, in.scrolled - Page(r)); break;
  case VK_PAGEDOWN: ScrollTo(hwnd, in, in.scrolled + Page(r)); break;
  case VK_HOME: ScrollTo(hwnd, in, 0); break;
  case VK_END: ScrollTo(hwnd, in, std::numeric_limits<LONG>::max() / 2); break;
  default: return false;
  }
  return true;
}

// The scroll bar under the mouse: a click above or below the thumb is a
// page, the thumb taken follows the pointer until it is let go.
void HelpMouse(HWND hwnd, Instance &in, const HelpPanel &p, ULONG msg, LONG x, LONG y) {
  RECTL r;
  WinQueryWindowRect(hwnd, &r);
  const LONG whole = PanelHeight(p);
  LONG top, bottom;
  const bool bar = Thumb(r.yTop, whole, in.scrolled, &top, &bottom);
  if (msg == WM_BUTTON1DOWN && bar && x >= r.xRight - BarWidth()) {
    if (y > top) {
      ScrollTo(hwnd, in, in.scrolled - Page(r));
    } else if (y < bottom) {
      ScrollTo(hwnd, in, in.scrolled + Page(r));
    } else {
      in.dragFrom = y;
      in.dragScrolled = in.scrolled;
    }
  } else if (msg == WM_MOUSEMOVE && in.dragFrom >= 0 && bar && top - bottom + 1 < r.yTop) {
    const LONG travel = r.yTop - (top - bottom + 1); // the thumb's stands for the panel's
    ScrollTo(hwnd, in, in.dragScrolled + (in.dragFrom - y) * (whole - r.yTop) / travel);
  } else if (msg == WM_BUTTON1UP) {
    in.dragFrom = -1;
  }
}

MRESULT HelpTextProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  const HWND hinst = WinQueryWindowULong(hwnd, QWL_USER);
  Instance *in = Inst(hinst);
  switch (msg) {
  case WM_PAINT: PaintPanel(hwnd, in); return 0;
  case WM_CLOSE:
    if (in) HideHelp(*in);
    return 0;
  case WM_CHAR: {
    const USHORT flags = USHORT1FROMMP(mp1);
    return in && !(flags & KC_KEYUP) && (flags & KC_VIRTUALKEY) &&
           HelpKey(hwnd, hinst, *in, USHORT2FROMMP(mp2));
  }
  case WM_VSCROLL: {
    const USHORT command = USHORT2FROMMP(mp2);
    if (in && (command == SB_LINEUP || command == SB_LINEDOWN))
      ScrollTo(hwnd, *in, in->scrolled + (command == SB_LINEUP ? -1 : 1) * LineHeight(kTextFont));
    return 0;
  }
  case WM_BUTTON1DOWN:
  case WM_MOUSEMOVE:
  case WM_BUTTON1UP:
    if (const HelpPanel *p = Shown(in))
      HelpMouse(hwnd, *in, *p, msg, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
    else
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    return msg == WM_MOUSEMOVE ? WinDefWindowProc(hwnd, msg, mp1, mp2) : 0;
  case WM_HELP: return 0;
  default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

// F1 in frame: the panel of the focus window through the help table, or
// HM_HELPSUBITEM_NOT_FOUND to the program and, unhandled, extended help.
bool HelpForFrame(HWND frame) {
  HWND hinst = 0;
  for (Window *p = W(frame); p && !hinst; p = W(p->parent))
    if (p->kind == Kind::kFrame)
      for (auto &[h, in] : g_instances)
        if (std::find(in.frames.begin(), in.frames.end(), p->hwnd) != in.frames.end()) hinst = h;
  Instance *in = Inst(hinst);
  Window *f = W(frame);
  if (!in || !f) return false;
  in->lastFrame = frame;
  const HWND focus = S().focus;
  const USHORT item = Contains(f, focus) ? W(focus)->id : f->id;
  const HELPTABLEENTRY *e = EntryFor(*in, f->id);
  const USHORT panel = e ? SubitemPanel(*in, e->idSubtable, item) : 0;
  if (panel)
    DisplayOrReport(hinst, frame, panel);
  else if (!Send(ClientOrSelf(frame), HM_HELPSUBITEM_NOT_FOUND,
                 MPFROMSHORT(e ? HLPM_WINDOW : HLPM_FRAME), MPFROM2SHORT(f->id, item)))
    ExtendedHelp(hinst, frame);
  return true;
}

void HelpWindowDestroyed(HWND hwnd) {
  g_instances.erase(hwnd);
  for (auto &[h, in] : g_instances) {
    in.frames.erase(std::remove(in.frames.begin(), in.frames.end(), hwnd), in.frames.end());
    if (in.lastFrame == hwnd) in.lastFrame = 0;
    if (in.helpFrame == hwnd) in.helpFrame = 0, in.shown = 0;
  }
}

// The help manager's window classes at each start, F1, and the end of the
// windows and of the system.
struct HelpHooks {
  HelpHooks() {
    ClientHooks h;
    h.initialized = [] {
      S().classes[kInstanceClass] = ClassRec{InstanceProc, 0};
      S().classes[kHelpTextClass] = ClassRec{HelpTextProc, CS_SYNCPAINT | CS_SIZEREDRAW};
    };
    h.windowDestroyed = HelpWindowDestroyed;
    h.helpForFrame = HelpForFrame;
    h.terminating = [] { g_instances.clear(); };
    AddClientHooks(h);
  }
} g_helpHooks;

} // namespace

} // namespace pm

using namespace pm;

void PmRegisterHelpTable(ULONG id, const HELPTABLE *table) { g_tables[id] = table; }

HWND WinCreateHelpInstance(HAB hab, HELPINIT *hi) {
  if (!HabOk(hab) || !Running() || !hi) return 0;
  hi->ulReturnCode = 0;
  HelpLibrary lib;
  std::string path, why;
  const LibraryStatus status = LoadHelpLibrary(hi->pszHelpLibraryName, &lib, &path, &why);
  if (status == LibraryStatus::kNotFound) {
    hi->ulReturnCode = HMERR_LIBRARY_NOT_FOUND;
    return 0;
  }
  const HWND h = WinCreateWindow(HWND_OBJECT, kInstanceClass, "", 0, 0, 0, 0, 0, 0, HWND_TOP, 0,
                                 nullptr, nullptr);
  if (!h) {
    hi->ulReturnCode = HMERR_NO_MEMORY;
    return 0;
  }
  Instance &in = g_instances[h];
  in.lib = std::move(lib);
  in.title = hi->pszHelpWindowTitle ? hi->pszHelpWindowTitle : "";
  const auto table = g_tables.find(hi->phtHelpTable & 0xFFFF);
  if (status == LibraryStatus::kBroken) {
    std::fprintf(stderr, "%s: the help library %s is broken: %s\n", ProgramName(),
                 std::filesystem::absolute(path).c_str(), why.c_str());
    hi->ulReturnCode = HMERR_LIBRARY_BROKEN;
  } else if (hi->phtHelpTable && ((hi->phtHelpTable >> 16) != 0xFFFF ||
                                  hi->hmodHelpTableModule != 0 || table == g_tables.end())) {
    hi->ulReturnCode = HMERR_HELPTABLE_NOT_FOUND;
  } else if (hi->phtHelpTable) {
    in.table = table->second;
  }
  return h;
}

BOOL WinDestroyHelpInstance(HWND hwndHelpInstance) {
  Instance *in = Running() ? Inst(hwndHelpInstance) : nullptr;
  if (!in) return kFalse;
  if (W(in->helpFrame)) WinDestroyWindow(in->helpFrame);
  WinDestroyWindow(hwndHelpInstance);
  return kTrue;
}

BOOL WinAssociateHelpInstance(HWND hwndHelpInstance, HWND hwndApp) {
  if (!Running() || !W(hwndApp)) return kFalse;
  Instance *in = nullptr;
  if (hwndHelpInstance && !(in = Inst(hwndHelpInstance))) return kFalse;
  for (auto &[h, other] : g_instances)
    other.frames.erase(std::remove(other.frames.begin(), other.frames.end(), hwndApp),
                       other.frames.end());
  if (in) in->frames.push_back(hwndApp);
  return kTrue;
}

ULONG pm::HelpShownPanel(HWND hwndHelpInstance) {
  Instance *in = Inst(hwndHelpInstance);
  return in && W(in->helpFrame) && IsShowing(W(in->helpFrame)) ? in->shown : 0;
}

HWND pm::HelpFrame(HWND hwndHelpInstance) {
  Instance *in = Inst(hwndHelpInstance);
  return in && W(in->helpFrame) ? in->helpFrame : 0;
}
