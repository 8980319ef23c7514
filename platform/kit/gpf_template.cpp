// Window templates: registering them and building a frame, its client and
// its controls from one, with dialog units converted to pels.
//
// Supported: GpfRegisterTemplate, GpfCreateTemplate (static text and bitmap
// static controls), GpfDestroyTemplate, GpfDialogUnitsToPelsX/Y,
// GpfSetDialogFont.
#include <cmath>
#include <string>

#include "gpf_internal.h"
#include "gpi_cairo.h"
#include "win_internal.h"

namespace pm {

namespace {

constexpr const char *kDialogFont = "10.Helvetica";
// Metrics used when the dialog font cannot be found (pels at 96 dpi).
constexpr double kFallbackCharWidth = 7.0;
constexpr double kFallbackCharHeight = 15.0;

// The text and font pointers inside control still belong to the caller of GpfRegisterTemplate.
// Building a window reads the strings held here instead, so the caller's may go once registration
// returns.
struct ControlCopy {
  GpfControl control;
  std::string text, font;
};

// As with ControlCopy, the pointers left in tmpl, its controls array among them, are the caller's;
// only its plain values are read later.
struct TemplateCopy {
  GpfTemplate tmpl;
  std::string title, clientClass, clientFont;
  std::vector<ControlCopy> controls;
};

// Kept apart from KitState, which is reset at termination, so that registrations survive it.
std::map<ULONG, TemplateCopy> &Templates() {
  static std::map<ULONG, TemplateCopy> templates;
  return templates;
}

// The override counts only when both metrics are set. Nothing is cached: each call asks again with
// the present resolution, so a changed ppmX or ppmY shows in the next conversion.
void DialogFont(double *width, double *height) {
  const KitState &k = Kit();
  if (k.fontWidth > 0 && k.fontHeight > 0) {
    *width = k.fontWidth;
    *height = k.fontHeight;
    return;
  }
  PsFontMetrics m;
  if (PsQueryFontMetrics(kDialogFont, S().ppmX, S().ppmY, &m)) {
    *width = m.aveCharWidth;
    *height = m.maxBaselineExt;
  } else {
    *width = kFallbackCharWidth;
    *height = kFallbackCharHeight;
  }
}

// Presentation parameters of a template item: font, foreground and
// background colour indices, those that are given.
struct PresList {
  // The items point at these two members, not at the constructor's arguments, so the object must
  // live until the window creation using its list has returned.
  LONG fg = 0, bg = 0;
  PRESPARAM items[3];
  PRESPARAMS list{0, items};

  PresList(const std::string &font, LONG foreground, LONG background) : fg(foreground), bg(background) {
    // The size includes the terminating zero. Items are packed without gaps: with no font,
    // foreground 3 and GPF_NOCOLOR as background, count is 1 and items[0] is the foreground.
    if (!font.empty())
      items[list.count++] = PRESPARAM{PP_FONTNAMESIZE, static_cast<ULONG>(font.size() + 1), font.c_str()};
    if (fg != GPF_NOCOLOR) items[list.count++] = PRESPARAM{PP_FOREGROUNDCOLORINDEX, sizeof fg, &fg};
    if (bg != GPF_NOCOLOR) items[list.count++] = PRESPARAM{PP_BACKGROUNDCOLORINDEX, sizeof bg, &bg};
  }
  // A copy's items would still point into the object it was copied from.
  PresList(const PresList &) = delete;
  PresList &operator=(const PresList &) = delete;
};

} // namespace

} // namespace pm

using namespace pm;

LONG GpfDialogUnitsToPelsX(LONG units) {
  double w, h;
  DialogFont(&w, &h);
  // Halves round away from zero: at the fallback width of 7, 10 units are 17.5 and give 18 pels,
  // -10 units give -18.
  return static_cast<LONG>(std::lround(units * w / 4.0));
}

LONG GpfDialogUnitsToPelsY(LONG units) {
  double w, h;
  DialogFont(&w, &h);
  return static_cast<LONG>(std::lround(units * h / 8.0));
}

BOOL GpfSetDialogFont(double aveCharWidth, double charHeight) {
  if (aveCharWidth == 0 && charHeight == 0) {
    Kit().fontWidth = Kit().fontHeight = 0;
    return kTrue;
  }
  // Written as negated comparisons so that NaN is refused too. One zero beside a positive value
  // also ends here; only the pair 0, 0 resets.
  if (!(aveCharWidth > 0) || !(charHeight > 0)) return kFalse;
  Kit().fontWidth = aveCharWidth;
  Kit().fontHeight = charHeight;
  return kTrue;
}

BOOL GpfRegisterTemplate(ULONG id, const GpfTemplate *tmpl) {
  if (!tmpl || !tmpl->clientClass || !*tmpl->clientClass ||
      (tmpl->controlCount > 0 && !tmpl->controls) || tmpl->cx < 0 || tmpl->cy < 0)
    return kFalse;
  TemplateCopy copy;
  copy.tmpl = *tmpl;
  copy.title = tmpl->title ? tmpl->title : "";
  copy.clientClass = tmpl->clientClass;
  copy.clientFont = tmpl->clientFont ? tmpl->clientFont : "";
  for (ULONG i = 0; i < tmpl->controlCount; ++i) {
    const GpfControl &c = tmpl->controls[i];
    // Templates() is still untouched, so a bad control leaves an earlier registration of this id
    // in place.
    if (c.cx < 0 || c.cy < 0) return kFalse;
    copy.controls.push_back(ControlCopy{c, c.text ? c.text : "", c.font ? c.font : ""});
  }
  // Registering an id again replaces its template; windows already built are not affected.
  Templates()[id] = std::move(copy);
  return kTrue;
}

HWND GpfCreateTemplate(ULONG idTemplate, HMODULE hmod, HWND hwndParent, HWND hwndOwner,
                       PVOID pCreateParams, ULONG ulReserved1, ULONG ulReserved2) {
  (void)ulReserved1;
  (void)ulReserved2;
  if (!Running()) return 0;
  auto found = Templates().find(idTemplate);
  if (hmod != 0 || found == Templates().end()) return 0;
  const TemplateCopy t = found->second; // a procedure may register templates meanwhile
  // Registration accepts a class that does not exist yet, so its presence is checked here, before
  // any window is made.
  if (!S().classes.count(t.clientClass)) return 0;
  PaintBatch batch;
  ULONG fcf = t.tmpl.frameFlags;
  // The frame starts hidden at 0 x 0 and gets its size only after the controls exist, so they are
  // already children when the client handles that WM_SIZE.
  const HWND frame = WinCreateWindow(hwndParent, WC_FRAME, t.title.c_str(),
                                     t.tmpl.frameStyle & ~WS_VISIBLE, 0, 0, 0, 0, hwndOwner,
                                     HWND_TOP, t.tmpl.frameId, &fcf, nullptr);
  if (!frame) return 0;
  PresList clientPres(t.clientFont, t.tmpl.clientForeground, t.tmpl.clientBackground);
  const HWND client =
      WinCreateWindow(frame, t.clientClass.c_str(), "", t.tmpl.clientStyle & ~WS_VISIBLE, 0, 0, 0,
                      0, frame, HWND_TOP, FID_CLIENT, nullptr, &clientPres.list);
  if (!client) {
    // The client's WM_CREATE handling may have destroyed the frame already.
    if (W(frame)) WinDestroyWindow(frame);
    return 0;
  }
  HWND first = 0;
  for (const ControlCopy &cc : t.controls) {
    // Window procedures run during each creation and may destroy the client, so it is looked up
    // again before every control.
    if (!W(client)) return 0;
    const GpfControl &c = cc.control;
    const bool bitmap = c.kind == GpfControlKind::kStaticBitmap;
    // A bitmap control carries its bitmap in the window text: bitmapId 12 becomes "#12", and the
    // template's own text is ignored.
    const std::string text = bitmap ? "#" + std::to_string(c.bitmapId) : cc.text;
    PresList pres(cc.font, c.foreground, c.background);
    // The low byte of the style is cleared and set from kind, so a static type given in the
    // template has no effect, while the higher bits pass through.
    const HWND h = WinCreateWindow(
        client, WC_STATIC, text.c_str(), (c.style & ~0xFFu) | (bitmap ? SS_BITMAP : SS_TEXT),
        GpfDialogUnitsToPelsX(c.x), GpfDialogUnitsToPelsY(c.y), GpfDialogUnitsToPelsX(c.cx),
        GpfDialogUnitsToPelsY(c.cy), client, HWND_TOP, c.id, nullptr, &pres.list);
    // A control that could not be created gives 0 and is passed over, so this is the first one
    // that exists, whether or not it is a tab stop.
    if (!first) first = h;
  }
  if (!W(frame)) return 0;
  WinSetWindowPos(frame, 0, GpfDialogUnitsToPelsX(t.tmpl.x), GpfDialogUnitsToPelsY(t.tmpl.y),
                  GpfDialogUnitsToPelsX(t.tmpl.cx), GpfDialogUnitsToPelsY(t.tmpl.cy),
                  SWP_MOVE | SWP_SIZE);
  // If handling the new size destroyed only the client, the frame is still returned, but without
  // WM_INITDLG.
  if (!W(client)) return W(frame) ? frame : 0;
  // Send runs before W(first), so a control destroyed by the WM_INITDLG handler does not get the
  // focus.
  if (!Send(client, WM_INITDLG, MPFROMHWND(first), reinterpret_cast<MPARAM>(pCreateParams)) &&
      W(first))
    SetFocusTo(first);
  return W(frame) ? frame : 0;
}

// Destroys no window and keeps the registered templates; a window without a remembered layout
// gives kTrue as well.
BOOL GpfDestroyTemplate(HWND hwnd) {
  Kit().layouts.erase(hwnd);
  return kTrue;
}
