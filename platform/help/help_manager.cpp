// The help manager: help instances, help tables, the help keys and the help
// window.
//
// Supported: PmRegisterHelpTable, WinCreateHelpInstance,
// WinDestroyHelpInstance, WinAssociateHelpInstance, HM_DISPLAY_HELP (sent
// to an instance), F1 on a frame (help for the focus window through the
// help table, HM_HELPSUBITEM_NOT_FOUND when it has none, HM_ERROR when the
// panel is missing), F2 in the help window (extended help, or
// HM_EXT_HELP_UNDEFINED), F9 in the help window (HM_QUERY_KEYS_HELP, then
// that panel), Esc and close (the help window hides), scrolling a panel
// taller than the window (Up, Down, PageUp, PageDown, Home, End,
// WM_VSCROLL's SB_LINEUP and SB_LINEDOWN from the mouse wheel, and a scroll
// bar at its right edge: click above or below the thumb for a page, drag
// the thumb).
//
// The help window is a top-level frame of our own window system titled
// "<help window title>: <panel title>": its client draws the panel's title
// and lines, those of preformatted blocks in a fixed-pitch face.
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
constexpr const char *kFixedFont = "10.Courier"; // preformatted blocks
constexpr LONG kMargin = 12;                     // pels around the text
constexpr LONG kTitleGap = 8;                    // pels between the title and the text
constexpr LONG kMinWidth = 240;                  // pels
constexpr LONG kMinHeight = 120;                 // pels
constexpr LONG kDesktopGap = 40;                 // pels left free on the desktop
constexpr LONG kBarWidth = 14;                   // pels of the scroll bar at 96 dpi
constexpr LONG kLeastThumb = 20;                 // pels of the thumb at least, at 96 dpi

std::map<ULONG, const HELPTABLE *> &Tables() {
  static std::map<ULONG, const HELPTABLE *> tables;
  return tables;
}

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

std::map<HWND, Instance> &Instances() {
  static std::map<HWND, Instance> instances;
  return instances;
}

Instance *Inst(HWND h) {
  auto it = Instances().find(h);
  return it == Instances().end() || !W(h) ? nullptr : &it->second;
}

HWND ClientOrSelf(HWND frame) {
  Window *f = W(frame);
  Window *c = ClientOf(f);
  return c ? c->hwnd : frame;
}

HWND InstanceOf(HWND frame) {
  for (auto &entry : Instances())
    if (std::find(entry.second.frames.begin(), entry.second.frames.end(), frame) !=
        entry.second.frames.end())
      return entry.first;
  return 0;
}

const HELPTABLEENTRY *EntryFor(const Instance &in, USHORT frameId) {
  if (!in.table) return nullptr;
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
  if (!PsQueryTextExtent(font, S().ppmX, S().ppmY, static_cast<LONG>(text.size()), text.c_str(), &w,
                         &h))
    return 0;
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

// The scroll bar of a window of height view showing a panel of height
// whole, scrolled by scrolled: its thumb's top and bottom rows (window pels,
// y up). False when the panel fits and there is no bar.
bool Thumb(LONG view, LONG whole, LONG scrolled, LONG *top, LONG *bottom) {
  if (whole <= view || view <= 0) return false;
  const LONG least = std::min(view, kLeastThumb * PsDeviceScale(S().ppmX));
  const LONG length = std::max(least, view * view / whole);
  const LONG travel = view - length;
  *top = view - 1 - travel * scrolled / (whole - view);
  *bottom = *top - length + 1;
  return true;
}

// The panel the help window shows, or 0.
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
  const LONG most = std::max<LONG>(0, PanelHeight(*p) - r.yTop);
  const LONG to = std::clamp<LONG>(pels, 0, most);
  if (to == in.scrolled) return;
  in.scrolled = to;
  WinInvalidateRect(client, nullptr, kFalse);
}

void HideHelp(Instance &in) {
  if (Window *f = W(in.helpFrame)) Show(f, false);
  in.shown = 0;
}

// Shows panel id in the instance's help window; 0, or HMERR_PANEL_NOT_FOUND.
ULONG Display(HWND hinst, USHORT id) {
  Instance *in = Inst(hinst);
  if (!in) return HMERR_INVALID_ARGUMENT;
  auto found = in->lib.panels.find(id);
  if (found == in->lib.panels.end()) return HMERR_PANEL_NOT_FOUND;
  if (!W(in->helpFrame)) {
    ULONG fcf = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER;
    const HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", FS_SIZEBORDER, 0, 0, 0, 0, 0,
                                       HWND_TOP, 0, &fcf, nullptr);
    if (!frame) return HMERR_NO_MEMORY;
    const HWND client = WinCreateWindow(frame, kHelpTextClass, "", WS_VISIBLE, 0, 0, 0, 0, frame,
                                        HWND_TOP, FID_CLIENT, nullptr, nullptr);
    if (!client || !(in = Inst(hinst))) return HMERR_NO_MEMORY;
    WinSetWindowULong(client, QWL_USER, hinst);
    in->helpFrame = frame;
  }
  const HelpPanel &p = found->second;
  in->shown = id;
  WinSetWindowText(in->helpFrame,
                   (in->title.empty() ? p.title : in->title + ": " + p.title).c_str());
  in->scrolled = 0;
  in->dragFrom = -1;
  double width = TextWidth(kTitleFont, p.title);
  for (const HelpLine &line : p.lines)
    width = std::max(width, TextWidth(LineFont(line), line.text));
  // As tall as the panel, up to the desktop less a gap; a taller panel
  // scrolls, with a scroll bar beside the text.
  const SIZEL desk = S().backend->DesktopSize();
  const LONG whole = PanelHeight(p);
  const LONG cy =
      std::clamp<LONG>(whole, kMinHeight, std::max<LONG>(kMinHeight, desk.cy - kDesktopGap));
  const LONG bar = whole > cy ? BarWidth() : 0;
  const LONG cx = std::clamp<LONG>(static_cast<LONG>(std::ceil(width)) + 2 * kMargin + bar,
                                   kMinWidth, std::max<LONG>(kMinWidth, desk.cx - kDesktopGap));
  const HWND frame = in->helpFrame;
  WinSetWindowPos(frame, HWND_TOP, (desk.cx - cx) / 2, (desk.cy - cy) / 2, cx, cy,
                  SWP_MOVE | SWP_SIZE | SWP_ZORDER | SWP_SHOW | SWP_ACTIVATE);
  WinInvalidateRect(frame, nullptr, kTrue);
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

MRESULT InstanceProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg != HM_DISPLAY_HELP) return 0;
  if (mp2 != HM_RESOURCEID) return HMERR_INVALID_ARGUMENT;
  return Display(hwnd, USHORT1FROMMP(mp1));
}

MRESULT HelpTextProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  const HWND hinst = WinQueryWindowULong(hwnd, QWL_USER);
  Instance *in = Inst(hinst);
  switch (msg) {
  case WM_PAINT: {
    RECTL area;
    HPS hps = WinBeginPaint(hwnd, 0, &area);
    if (!hps) return 0;
    RECTL all;
    WinQueryWindowRect(hwnd, &all);
    PsFillRect(hps, &all, SYSCLR_WINDOW);
    if (const HelpPanel *shown = Shown(in)) {
      const HelpPanel &p = *shown;
      const LONG whole = PanelHeight(p);
      in->scrolled = std::clamp<LONG>(in->scrolled, 0, std::max<LONG>(0, whole - all.yTop));
      LONG thumbTop = 0, thumbBottom = 0;
      const bool bar = Thumb(all.yTop, whole, in->scrolled, &thumbTop, &thumbBottom);
      GpiSetColor(hps, CLR_BLACK);
      GpiSetTextAlignment(hps, TA_LEFT, TA_TOP);
      POINTL pt{kMargin, all.yTop - 1 - kMargin + in->scrolled};
      PsSetFontName(hps, kTitleFont);
      GpiCharStringAt(hps, &pt, static_cast<LONG>(p.title.size()), p.title.c_str());
      pt.y -= LineHeight(kTitleFont) + kTitleGap;
      for (const HelpLine &line : p.lines) {
        const LONG h = LineHeight(LineFont(line));
        if (pt.y >= 0 && pt.y - h < all.yTop) { // a line the window shows, whole or in part
          PsSetFontName(hps, LineFont(line));
          GpiCharStringAt(hps, &pt, static_cast<LONG>(line.text.size()), line.text.c_str());
        }
        pt.y -= h;
      }
      if (bar) {
        const RECTL track{all.xRight - BarWidth(), 0, all.xRight, all.yTop};
        PsFillRect(hps, &track, CLR_PALEGRAY);
        const RECTL thumb{track.xLeft + 2, thumbBottom, track.xRight - 2, thumbTop + 1};
        PsFillRect(hps, &thumb, CLR_DARKGRAY);
      }
    }
    WinEndPaint(hps);
    return 0;
  }
  case WM_CLOSE:
    if (in) HideHelp(*in);
    return 0;
  case WM_CHAR: {
    const USHORT flags = USHORT1FROMMP(mp1), vk = USHORT2FROMMP(mp2);
    if (!in || (flags & KC_KEYUP) || !(flags & KC_VIRTUALKEY)) return kFalse;
    RECTL r;
    WinQueryWindowRect(hwnd, &r);
    const LONG line = LineHeight(kTextFont), page = Page(r);
    if (vk == VK_ESC) {
      HideHelp(*in);
    } else if (vk == VK_F2) {
      ExtendedHelp(hinst, in->lastFrame);
    } else if (vk == VK_F9) {
      KeysHelp(hinst, in->lastFrame);
    } else if (vk == VK_UP || vk == VK_DOWN) {
      ScrollTo(hwnd, *in, in->scrolled + (vk == VK_UP ? -line : line));
    } else if (vk == VK_PAGEUP || vk == VK_PAGEDOWN) {
      ScrollTo(hwnd, *in, in->scrolled + (vk == VK_PAGEUP ? -page : page));
    } else if (vk == VK_HOME || vk == VK_END) {
      ScrollTo(hwnd, *in, vk == VK_HOME ? 0 : std::numeric_limits<LONG>::max() / 2);
    } else {
      return kFalse;
    }
    return kTrue;
  }
  case WM_VSCROLL: {
    const USHORT command = USHORT2FROMMP(mp2);
    if (in && (command == SB_LINEUP || command == SB_LINEDOWN))
      ScrollTo(hwnd, *in, in->scrolled + (command == SB_LINEUP ? -1 : 1) * LineHeight(kTextFont));
    return 0;
  }
  case WM_BUTTON1DOWN:
  case WM_MOUSEMOVE:
  case WM_BUTTON1UP: {
    const HelpPanel *p = Shown(in);
    if (!p) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    const LONG x = SHORT1FROMMP(mp1), y = SHORT2FROMMP(mp1);
    RECTL r;
    WinQueryWindowRect(hwnd, &r);
    const LONG whole = PanelHeight(*p);
    LONG top, bottom;
    const bool bar = Thumb(r.yTop, whole, in->scrolled, &top, &bottom);
    if (msg == WM_BUTTON1DOWN && bar && x >= r.xRight - BarWidth()) {
      if (y > top) {
        ScrollTo(hwnd, *in, in->scrolled - Page(r));
      } else if (y < bottom) {
        ScrollTo(hwnd, *in, in->scrolled + Page(r));
      } else {
        in->dragFrom = y;
        in->dragScrolled = in->scrolled;
      }
    } else if (msg == WM_MOUSEMOVE && in->dragFrom >= 0 && bar && top - bottom + 1 < r.yTop) {
      // The thumb follows the pointer: its travel stands for the panel's.
      const LONG travel = r.yTop - (top - bottom + 1);
      ScrollTo(hwnd, *in, in->dragScrolled + (in->dragFrom - y) * (whole - r.yTop) / travel);
    } else if (msg == WM_BUTTON1UP) {
      in->dragFrom = -1;
    }
    return msg == WM_MOUSEMOVE ? WinDefWindowProc(hwnd, msg, mp1, mp2) : 0;
  }
  case WM_HELP: return 0;
  default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

void RegisterHelpClasses() {
  S().classes[kInstanceClass] = ClassRec{InstanceProc, 0};
  S().classes[kHelpTextClass] = ClassRec{HelpTextProc, CS_SYNCPAINT | CS_SIZEREDRAW};
}

bool HelpForFrame(HWND frame) {
  HWND hinst = 0;
  for (Window *p = W(frame); p && !hinst; p = W(p->parent))
    if (p->kind == Kind::kFrame) hinst = InstanceOf(p->hwnd);
  Instance *in = Inst(hinst);
  Window *f = W(frame);
  if (!in || !f) return false;
  in->lastFrame = frame;
  const USHORT frameId = f->id;
  const HWND focus = S().focus;
  const USHORT item = Contains(f, focus) ? W(focus)->id : frameId;
  const HWND client = ClientOrSelf(frame);
  const HELPTABLEENTRY *e = EntryFor(*in, frameId);
  const USHORT panel = e ? SubitemPanel(*in, e->idSubtable, item) : 0;
  if (panel) {
    DisplayOrReport(hinst, frame, panel);
  } else if (!Send(client, HM_HELPSUBITEM_NOT_FOUND, MPFROMSHORT(e ? HLPM_WINDOW : HLPM_FRAME),
                   MPFROM2SHORT(frameId, item))) {
    ExtendedHelp(hinst, frame);
  }
  return true;
}

void HelpWindowDestroyed(HWND hwnd) {
  auto &all = Instances();
  all.erase(hwnd);
  for (auto &entry : all) {
    Instance &in = entry.second;
    in.frames.erase(std::remove(in.frames.begin(), in.frames.end(), hwnd), in.frames.end());
    if (in.lastFrame == hwnd) in.lastFrame = 0;
    if (in.helpFrame == hwnd) {
      in.helpFrame = 0;
      in.shown = 0;
    }
  }
}

void HelpTerminate() { Instances().clear(); }

// The help manager's window classes at each start, F1, and the end of the
// windows and of the system.
struct HelpHooks {
  HelpHooks() {
    ClientHooks h;
    h.initialized = RegisterHelpClasses;
    h.windowDestroyed = HelpWindowDestroyed;
    h.helpForFrame = HelpForFrame;
    h.terminating = HelpTerminate;
    AddClientHooks(h);
  }
} g_helpHooks;

} // namespace

} // namespace pm

using namespace pm;

BOOL PmRegisterHelpTable(ULONG id, const HELPTABLE *table) {
  if (!table || (table->cEntries && !table->entries) || (table->cSubtables && !table->subtables))
    return kFalse;
  for (const HELPSUBTABLE &s : std::span(table->subtables, table->cSubtables))
    if (s.cItems && !s.items) return kFalse;
  Tables()[id] = table;
  return kTrue;
}

HWND WinCreateHelpInstance(HAB hab, HELPINIT *phinitHMInitStructure) {
  if (!HabOk(hab) || !Running()) return 0;
  HELPINIT *hi = phinitHMInitStructure;
  if (!hi) return 0;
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
  Instance &in = Instances()[h];
  in.lib = std::move(lib);
  in.title = hi->pszHelpWindowTitle ? hi->pszHelpWindowTitle : "";
  if (status == LibraryStatus::kBroken) {
    std::fprintf(stderr, "%s: the help library %s is broken: %s\n", ProgramName(),
                 std::filesystem::absolute(path).c_str(), why.c_str());
    hi->ulReturnCode = HMERR_LIBRARY_BROKEN;
  } else if (hi->phtHelpTable) {
    auto t = Tables().find(hi->phtHelpTable & 0xFFFF);
    if ((hi->phtHelpTable >> 16) != 0xFFFF || hi->hmodHelpTableModule != 0 || t == Tables().end()) {
      hi->ulReturnCode = HMERR_HELPTABLE_NOT_FOUND;
    } else {
      in.table = t->second;
    }
  }
  return h;
}

BOOL WinDestroyHelpInstance(HWND hwndHelpInstance) {
  if (!Running()) return kFalse;
  Instance *in = Inst(hwndHelpInstance);
  if (!in) return kFalse;
  const HWND frame = in->helpFrame;
  if (W(frame)) WinDestroyWindow(frame);
  WinDestroyWindow(hwndHelpInstance);
  return kTrue;
}

BOOL WinAssociateHelpInstance(HWND hwndHelpInstance, HWND hwndApp) {
  if (!Running() || !W(hwndApp)) return kFalse;
  Instance *in = nullptr;
  if (hwndHelpInstance && !(in = Inst(hwndHelpInstance))) return kFalse;
  for (auto &entry : Instances()) {
    auto &f = entry.second.frames;
    f.erase(std::remove(f.begin(), f.end(), hwndApp), f.end());
  }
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
